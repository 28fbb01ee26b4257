// Reads the command line, and describes it, from one table of options.
#include "cli/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/error.h"

namespace fs = std::filesystem;

namespace host {
namespace {

// Turns the command line into an Options value and composes the help text, both from the table
// kOptions. ParseOptions splits each word that is an option into a name and perhaps a value, finds
// its row and calls the row's apply function, which checks the value and stores it or appends a
// step. Steps are made during parsing, so a script that does not decode raises before the
// application starts. Usage errors go through RaiseUsage, which adds the pointer to --help.
[[noreturn]] void RaiseUsage(const std::string& problem) {
  Raise(kErrorBadParameter, problem + " (see tezra-host --help)");
}

// Path names drop ".." by their spelling, which behind a link would lead to another file.
fs::path PathArgument(const std::string& text) {
  if (text.empty()) RaiseUsage("A file name is empty");
  const fs::path path = fs::absolute(text);
  // Without a ".." the spelling can be tidied without following links: /a/./b becomes /a/b.
  if (std::ranges::count(path, "..") == 0) return path.lexically_normal();
  std::error_code error;
  // Only the folder is resolved, so the file itself need not exist yet, as for an output file.
  // From /home/u/docs, ../x.pdf becomes /home/u/x.pdf if no links are involved. If the folder
  // cannot be resolved, the path keeps its "..".
  const fs::path folder = fs::canonical(path.parent_path(), error);
  return error ? path : folder / path.filename();
}

std::chrono::duration<double> SecondsArgument(const std::string& text) {
  constexpr double kMaxSeconds = 1e9;  // Well within the clock's range.
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // Parsing must reach the string's terminator, so "5s" is refused. The range test is negated as a
  // whole because "nan" parses but fails both comparisons; "inf" fails the upper one.
  if (error != std::errc() || *end != '\0' || !(seconds >= 0 && seconds <= kMaxSeconds)) {
    RaiseUsage("\"" + text + "\" is not a number of seconds");
  }
  return std::chrono::duration<double>(seconds);
}

using Value = const std::string&;

// One row of the table, used by the parser and the help alike. An empty shortName means that there
// is only the long form. The apply functions are plain pointers, so the lambdas capture nothing
// and reach the result only through their parameter.
struct Option {
  std::string_view shortName;
  std::string_view name;
  std::string_view valueName;  // Empty for a switch.
  std::string_view help;
  void (*apply)(Options& options, Value value);
};

// The order of the rows is the order of the help. The order in which steps run comes from the
// command line instead, since each step is appended when its option is met.
constexpr Option kOptions[] = {
    {"-e", "--eval", "CODE", "run CODE as console input and print its value",
     [](Options& options, Value code) { options.steps.push_back(EvalStep(code)); }},
    {"-s", "--script", "FILE", "run a UTF-8 file as console input",
     [](Options& options, Value file) { options.steps.push_back(ScriptStep(file)); }},
    {"-b", "--batch", "FILE", "run it through the batch command on each file in turn",
     [](Options& options, Value file) {
       // Decodes the script at once, so one that is not UTF-8 or marked UTF-16 raises here, before
       // the flag is set.
       options.steps.push_back(BatchStep(file));
       options.batch = true;
     }},
    {"", "--menu", "NAME", "choose the menu item of that name",
     [](Options& options, Value name) { options.steps.push_back(MenuStep(name)); }},
    {"-o", "--output", "FILE",
     "at the end, save the front document (after a batch: the last) as PDF",
     [](Options& options, Value file) {
       // PathArgument refuses an empty name, so a non-empty output means that the option was given
       // before. For --wait and --home, by contrast, the last one wins.
       if (!options.output.empty()) RaiseUsage("There can be only one output file");
       options.output = PathArgument(file);
       // The save writes PDF, and a script's save too takes no other name.
       std::string extension = options.output.extension();
       // Lets .PDF pass as well. The character goes in as unsigned because std::tolower is
       // undefined for negative values.
       std::ranges::transform(extension, extension.begin(),
                              [](unsigned char c) { return std::tolower(c); });
       if (extension != ".pdf") RaiseUsage("The output file " + file + " does not end in .pdf");
     }},
    {"", "--wait", "SECONDS", "let timers run that long before saving and closing",
     [](Options& options, Value seconds) { options.wait = SecondsArgument(seconds); }},
    {"", "--answer", "TEXT", "the next answer: a button, text, path or password",
     [](Options& options, Value answer) { options.answers.push_back(answer); }},
    {"", "--answer-for", "QUESTION=TEXT", "the answer to the alert whose title or text starts so",
     [](Options& options, Value answer) {
       // Only the first '=' divides, so a question cannot contain one but its answer can. "=Yes"
       // is refused for its empty question, while "Title=" is accepted with an empty answer.
       const size_t equals = answer.find('=');
       if (equals == 0 || equals == answer.npos) RaiseUsage("--answer-for needs QUESTION=TEXT");
       options.namedAnswers.push_back(answer);
     }},
    {"", "--password", "TEXT", "try it on encrypted files, also as the owner's password",
     [](Options& options, Value password) { options.passwords.push_back(password); }},
    {"", "--pref", "SECTION/KEY=VALUE", "set a preference for this run only",
     [](Options& options, Value assignment) { options.preferences.push_back(assignment); }},
    {"", "--home", "DIR", "the user's folder (default: $XDG_CONFIG_HOME/tezra)",
     [](Options& options, Value folder) { options.home = PathArgument(folder); }},
    {"", "--gui", "", "a window with menus and real dialogs",
     [](Options& options, Value) { options.gui = true; }},
    {"-h", "--help", "", "show this text", [](Options& options, Value) { options.help = true; }},
    {"", "--version", "", "show the version",
     [](Options& options, Value) { options.version = true; }},
};

// The name must not be empty, or it would match the first row that has no short name. ParseOptions
// keeps to this by looking up only words that start with '-'.
const Option& FindOption(const std::string& name) {
  for (const Option& option : kOptions) {
    if (name == option.shortName || name == option.name) return option;
  }
  RaiseUsage("There is no option " + name);
}

}  // namespace

Options ParseOptions(std::span<const char* const> arguments) {
  Options options;
  bool onlyFiles = false;
  for (auto next = arguments.begin(); next != arguments.end();) {
    const std::string word = *next++;
    // After "--" even a word that starts with '-' is a file.
    if (onlyFiles || !word.starts_with('-')) {
      options.files.push_back(PathArgument(word));
    } else if (word == "--") {
      onlyFiles = true;
    } else {
      // Only long options take their value after '='. "--wait=2" splits into "--wait" and "2";
      // "-e=1" is looked up whole and refused as unknown.
      const size_t equals = word.starts_with("--") ? word.find('=') : word.npos;
      const std::string name = word.substr(0, equals);
      const Option& option = FindOption(name);
      if (option.valueName.empty()) {
        if (equals != word.npos) RaiseUsage(name + " takes no value");
        option.apply(options, {});
      } else if (equals != word.npos) {
        // Further '=' signs stay in the value: --pref=A/B=1 passes on "A/B=1".
        option.apply(options, word.substr(equals + 1));
      } else {
        if (next == arguments.end()) RaiseUsage(name + " needs " + std::string(option.valueName));
        // The next word is the value whatever it looks like, so "-e -1" evaluates -1, and a "--"
        // here does not end the options.
        option.apply(options, *next++);
      }
    }
  }
  return options;
}

std::string HelpText() {
  constexpr size_t kNameColumn = 6;
  constexpr size_t kHelpColumn = 32;
  std::string text =
      "Usage: tezra-host [FILE.pdf ...] [OPTION ...]\n"
      "Opens the files, whose own scripts run untrusted; the last one is in front.\n"
      "Then runs the scripts of the options, in the order given.\n\n";
  for (const Option& option : kOptions) {
    std::string line = option.shortName.empty() ? "" : "  " + std::string(option.shortName) + ',';
    // "  -e," takes five columns and is padded to six; a row without a short name gets six blanks,
    // so the long names line up.
    line.resize(kNameColumn, ' ');
    line.append(option.name).append(" ").append(option.valueName);
    // At least one blank parts the name from its help. The --answer-for row is already 32
    // characters long, so its help starts one column later than the others.
    line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
    text.append(line).append(option.help).append("\n");
  }
  return text +
         "\nA question that would give a document a right it lacks (sending data it took from one\n"
         "site to another, opening a file it holds, printing without the print dialog, running\n"
         "its scripts while they are off) takes only an --answer-for that names it, as in\n"
         "--answer-for 'Security Warning=Yes'.\n"
         "\nThe user's folder holds JavaScripts/, plugins/ and preferences.txt.\n"
         "Exit status: 0 for success, 1 when a script of the options fails or is refused,\n"
         "2 for bad usage or a file that cannot be read or written. An error in a document's\n"
         "own script, such as a save trigger that a script sets off, is told and changes "
         "nothing.\n";
}

}  // namespace host
