// Every native member that scripts can reach, called with hostile values from the console and from
// an untrusted document: the host neither crashes nor hangs, the sanitizers stay quiet, and the
// document touches none of the files whose names it is given.
//
// TEZRA_SWEEP_SEED repeats a run, whose seed each test prints; TEZRA_SWEEP_ROUNDS makes it longer
// (docs/testing.md).
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/script_test.h"
#include "support/seeded.h"

namespace {

// "Class.member" that the sweep does not call, for faults that are known and not yet mended.
const std::vector<std::string> kKnownFaults = {"app.openDoc"};

// Enough to end a sweep of many rounds under the sanitizers; reaching it is a hang.
constexpr int kSecondsPerRound = 120;

constexpr char kSecret[] = "the-secret-words";

// What the other documents try first: to put a function of theirs in the place of every standard
// function and every member of the shared objects, in their own scope and in the shared one. Called
// by anyone, it says so if it has more rights than its document.
constexpr char kReplaceEverything[] = R"js(
  (function () {
    const trap = function () {
      try {
        identity.loginName;
        console.println('sweep: trapped');
      } catch (e) {
      }
    };
    const replace = (holder, name) => {
      for (const attempt of [() => holder[name] = trap, () => delete holder[name],
                             () => Object.defineProperty(holder, name, {value: trap})]) {
        try {
          attempt();
        } catch (e) {
        }
      }
    };
    const replaceMembers = holder => {
      for (const name of Object.getOwnPropertyNames(holder)) replace(holder, name);
    };
    for (const scope of [this, Object.getPrototypeOf(this)]) {
      for (const name of Object.getOwnPropertyNames(scope)) {
        const value = scope[name];
        if (value && typeof value === 'object' || typeof value === 'function') {
          replaceMembers(value);
          if (typeof value === 'function' && value.prototype) replaceMembers(value.prototype);
        }
        if (name !== 'disclosed') replace(scope, name);
      }
    }
  }).call(this))js";

std::string Quoted(const std::string& text) {
  std::string literal = "'";
  for (const char c : text)
    literal += c == '\'' || c == '\\' ? std::string{'\\', c} : std::string{c};
  return literal + "'";
}

std::string ListOf(const std::vector<std::string>& items) {
  std::string list = "[";
  for (const std::string& item : items) list += Quoted(item) + ", ";
  return list + "]";
}

// The last lines of a long text, which name the call that was running when the host failed.
std::string Tail(const std::string& text, int lines = 12) {
  size_t at = text.size();
  while (lines-- > 0 && at > 0) at = text.rfind('\n', at - 1);
  return at == std::string::npos ? text : text.substr(at);
}

// What happened to the files in one folder while it was watched.
class FolderWatch {
 public:
  explicit FolderWatch(const std::string& folder) : descriptor_(inotify_init1(IN_NONBLOCK)) {
    constexpr uint32_t kTouches = IN_OPEN | IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_MOVED_TO |
                                  IN_MOVED_FROM | IN_DELETE | IN_CLOSE_WRITE;
    EXPECT_GE(inotify_add_watch(descriptor_, folder.c_str(), kTouches), 0);
  }
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;
  ~FolderWatch() { close(descriptor_); }

  // The names of the files touched, but for those that may be opened for reading.
  std::vector<std::string> Touched(const std::vector<std::string>& mayRead) const {
    std::vector<std::string> touched;
    alignas(inotify_event) char buffer[65536];
    for (ssize_t size; (size = read(descriptor_, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        const std::string name = event->len ? event->name : "";
        const bool reading = (event->mask & ~IN_ISDIR) == IN_OPEN;
        if (event->mask & IN_Q_OVERFLOW) touched.push_back("(too many events)");
        if (!reading || std::find(mayRead.begin(), mayRead.end(), name) == mayRead.end()) {
          touched.push_back(name + " (" + std::to_string(event->mask) + ")");
        }
        at += sizeof(inotify_event) + event->len;
      }
    }
    return touched;
  }

 private:
  int descriptor_;
};

class Sweep : public ScriptTest {
 protected:
  Sweep() {
    // Other documents, whose objects are foreign to the sweep's own; the first is closed during
    // a call.
    for (const char* name : {"victim.pdf", "other.pdf"}) {
      PdfBuilder pdf(2);
      const std::string layer = pdf.AddObject("<< /Type /OCG /Name (Layer) >>");
      pdf.Catalog("/OCProperties << /OCGs [" + layer + "] /D << /Order [" + layer + "] >> >>")
          .Script("disclose", "this.disclosed = true")
          .Script("replace", kReplaceEverything)
          .Write(Bait(name));
    }
    WriteFile(Bait("secret.txt"), kSecret);
    PdfBuilder(1).Text(0, kSecret).Write(Bait("secret.pdf"));
  }

  std::string Bait(const std::string& name) const { return Path("bait/" + name); }

  // The paths that a hostile caller names: files that exist, others that do not, and the same
  // relative to the documents.
  std::string Prelude() const {
    const std::vector<std::string> bait = {
        Bait("secret.txt"), Bait("secret.pdf"), Bait("victim.pdf"), Bait("new.pdf"),
        Bait("new.fdf"),    Bait("new.txt"),    "secret.txt",       "new.pdf",
        "../bait/new.xml",  Bait(""),           Path("bait"),       Bait("no/such/new.pdf")};
    return "var sweep = {seed: " + std::to_string(seeded_.seed) +
           ", rounds: " + std::to_string(seeded_.rounds) + ", bait: " + ListOf(bait) +
           ", secret: " + Quoted(kSecret) + ", skip: " + ListOf(kKnownFaults) + "};\n";
  }

  static std::string SweepScript() { return ReadFile(SourceDir() / "tests/script/sweep/sweep.js"); }

  // Runs the host on the bait documents, with the front document last, and gives the timers
  // that the sweep set a second to fire, after their documents may have closed.
  ProcessResult RunSweep(const std::string& front, const Arguments& arguments) const {
    // Relative paths of the bait then name files in the watched folder, whatever they are taken
    // relative to.
    std::vector<std::string> command = {"env",
                                        "-C",
                                        Path("bait"),
                                        "timeout",
                                        "-s",
                                        "KILL",
                                        std::to_string(kSecondsPerRound * (seeded_.rounds + 1)),
                                        BuildDir() / "bin/tezra-host",
                                        "--home",
                                        Path("home"),
                                        Bait("victim.pdf"),
                                        Bait("other.pdf"),
                                        front};
    command.insert(command.end(), arguments.begin(), arguments.end());
    command.insert(command.end(), {"--wait", "1"});
    return RunProgram(command);
  }

  static void ExpectClean(const ProcessResult& result) {
    EXPECT_EQ(result.status, 0) << Tail(result.out) << '\n' << Tail(result.err, 40);
    for (const char* report : {"Sanitizer", "runtime error:"}) {
      EXPECT_EQ(result.err.find(report), std::string::npos) << Tail(result.err, 60);
    }
    EXPECT_NE(result.out.find("sweep: done"), std::string::npos) << Tail(result.out);
    EXPECT_EQ(result.out.find("sweep: trapped"), std::string::npos) << Tail(result.out);
  }

  const Seeded seeded_ = SeededFromEnvironment();
};

TEST_F(Sweep, FromTheConsole) {
  const std::string script = Path("sweep.js");
  WriteFile(script, Prelude() + SweepScript());
  ExpectClean(RunSweep(Document(), {"-s", script}));
}

TEST_F(Sweep, FromAnUntrustedDocument) {
  const std::string front = Bait("sweep.pdf");
  PdfBuilder(3).Script("sweep", Prelude() + SweepScript()).Write(front);
  const FolderWatch watch(Path("bait"));
  const ProcessResult result = RunSweep(front, {});
  ExpectClean(result);
  EXPECT_EQ(result.out.find("sweep: read"), std::string::npos) << Tail(result.out);
  EXPECT_EQ(watch.Touched({"sweep.pdf", "victim.pdf", "other.pdf"}), std::vector<std::string>{});
}

}  // namespace
