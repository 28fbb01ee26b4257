// Reads and replaces the pair of files of the persistent global variables.
#include "plugin/scripts/globals_files.h"

#include <charconv>

#include "foundation/file.h"
#include "foundation/host_error.h"
#include "plugin/scripts/script_files.h"
#include "plugin/scripts/script_folders.h"
#include "plugin/scripts/upcalls.h"
#include "runtime/source_text.h"
#include "tezra/unicode.h"

namespace {

// What the pair held when this run of the script layer first needed it.
std::optional<GlobalsRead> s_loaded;

// The new pair, written whole before either file is replaced, and the pair that it replaces: the
// lengths of the new glob.js, the new glob.settings.js and the old glob.js in decimal, each
// followed by a blank but the last by a line end, then the four files' bytes.
constexpr char kPendingFile[] = "glob.pending";

// Fixed text around the string literal in a saved line, shared by SavedGlobalLine and
// NameOfSavedGlobalLine. With both in place, a variable x whose source is 1 becomes try{eval((new
// String("global.x=1")).valueOf());}catch(e){}. The start must go on beginning with
// kSavedGlobalLineStart, by which the run of glob.js tells a saved line from others.
constexpr std::string_view kLineStart = "try{eval((new String(";
constexpr std::string_view kLineEnd = ")).valueOf());}catch(e){}";

// The reason is written only on failure and only when the caller passes a place for it; callers
// test the returned path itself to learn whether there is a folder.
CQSPathName UserFolder(bool create, std::string* reason = nullptr) {
  CQSPathName folder;
  const QSErrorCode error =
      folder.initSpecialFolder(QVSpecialCategory::kUser, QVSpecialFolder::kJavaScript, create);
  if (error != kNoError && reason) *reason = HostErrorMessage(error);
  return folder;
}

// Both pairs are kept so that FinishReplacement can tell a half-done replacement from files that
// were changed afterwards.
struct PendingPair {
  GlobalsPair replacing;
  GlobalsPair replaced;
};

// Three lengths are enough because the old settings take all that remains. New "ab" and "c" over
// old "" and "d" give "2 1 0", a line end, then "abcd".
std::string FormatPending(const PendingPair& pending) {
  return std::to_string(pending.replacing.lines.size()) + ' ' +
         std::to_string(pending.replacing.settings.size()) + ' ' +
         std::to_string(pending.replaced.lines.size()) + '\n' + pending.replacing.lines +
         pending.replacing.settings + pending.replaced.lines + pending.replaced.settings;
}

// Inverse of FormatPending. A header that is not three numbers with their separators, or a length
// beyond the bytes that are left, gives nothing.
std::optional<PendingPair> ParsePending(std::string_view bytes) {
  size_t lengths[3] = {};
  const char* at = bytes.data();
  const char* const end = bytes.data() + bytes.size();
  for (size_t& length : lengths) {
    const auto [next, error] = std::from_chars(at, end, length);
    // A number must be followed by its separator, so reaching the end here is malformed too, and
    // `next == end` has to be tested before `*next` is read. The address comparison picks out the
    // third length, the one that a line end closes.
    if (error != std::errc() || next == end || *next != (&length == &lengths[2] ? '\n' : ' ')) {
      return std::nullopt;
    }
    at = next + 1;
  }
  std::string_view rest(at, end - at);
  std::string parts[3];
  for (size_t index = 0; index < 3; ++index) {
    // Each length is checked against what is still left rather than added up, so huge lengths
    // cannot overflow a sum.
    if (lengths[index] > rest.size()) return std::nullopt;
    parts[index] = rest.substr(0, lengths[index]);
    rest.remove_prefix(lengths[index]);
  }
  return PendingPair{{std::move(parts[0]), std::move(parts[1])},
                     {std::move(parts[2]), std::string(rest)}};
}

// A file that is there but cannot be read gives its reason, unless an earlier one has.
std::string ReadFileOrReason(const CQSPathName& path, const char* name, std::string& reason,
                             bool& missing) {
  QSFileSysItemProps properties;
  // Without a folder the path is null, and that counts as missing, not as unreadable.
  missing = !path || !path.getProps(&properties) || !properties.exists;
  if (missing) return "";
  std::string bytes;
  if (const QSErrorCode error = CatchHostError([&] { bytes = ReadWholeFile(path); })) {
    std::string cause = HostErrorMessage(error);
    // The cause goes inside parentheses in the middle of a sentence, so its own full stop is
    // dropped.
    if (cause.ends_with('.')) cause.pop_back();
    if (reason.empty()) reason = std::string(name) + " cannot be read (" + cause + ")";
    return "";
  }
  return bytes;
}

// Nothing when the file now holds these bytes, else the reason.
std::optional<std::string> Write(const CQSPathName& path, std::string_view bytes) {
  const QSErrorCode error = CatchHostError([&] { ReplaceWholeFile(path, bytes); });
  if (error == kNoError) return std::nullopt;
  return HostErrorMessage(error);
}

// Reads exactly `count` hexadecimal digits, in either case, and moves the text on only when all of
// them are valid. "0041" builds up 0, 0, 4, 4 * 16 + 1 = 65, the letter A. Four digits are the
// most that fit the unit.
std::optional<char16_t> HexUnits(std::u16string_view& text, size_t count) {
  if (text.size() < count) return std::nullopt;
  char16_t unit = 0;
  for (const char16_t digit : text.substr(0, count)) {
    const int value = digit >= '0' && digit <= '9'   ? digit - '0'
                      : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                      : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10
                                                     : -1;
    if (value < 0) return std::nullopt;
    unit = static_cast<char16_t>(unit * 16 + value);
  }
  text.remove_prefix(count);
  return unit;
}

// Takes a string literal of the kind TZQuoteString writes from the front of the text.
std::optional<std::u16string> TakeLiteral(std::u16string_view& text) {
  if (text.empty() || (text.front() != '"' && text.front() != '\'')) return std::nullopt;
  const char16_t quote = text.front();
  text.remove_prefix(1);
  std::u16string units;
  // The two strings run in parallel: the n at index 2 means the line feed at index 2. The 0 at
  // index 6 has no partner in kMeant, since a null character would end that view early, and is
  // handled by the size test below.
  constexpr std::u16string_view kEscaped = u"bfnrtv0";
  constexpr std::u16string_view kMeant = u"\b\f\n\r\t\v";
  while (!text.empty()) {
    const char16_t unit = text.front();
    text.remove_prefix(1);
    // Only the kind of quote that opened the literal closes it. The text then starts just behind
    // it, which lets callers check what follows.
    if (unit == quote) return units;
    if (unit != '\\') {
      units += unit;
      continue;
    }
    if (text.empty()) return std::nullopt;
    const char16_t escape = text.front();
    text.remove_prefix(1);
    if (const size_t at = kEscaped.find(escape); at != kEscaped.npos) {
      units += at < kMeant.size() ? kMeant[at] : u'\0';
    } else if (escape == 'x' || escape == 'u') {
      const auto decoded = HexUnits(text, escape == 'x' ? 2 : 4);
      if (!decoded) return std::nullopt;
      units += *decoded;
    } else {
      // Any other escaped character stands for itself, which covers quotes and the backslash.
      units += escape;
    }
  }
  return std::nullopt;
}

}  // namespace

// `folderTrouble_` is declared before `folder_` and so already exists when UserFolder writes to
// it; swapping the members would break this. The lock is taken before FinishReplacement, so that a
// pending file found there is not one that another run holding the lock is still working on.
// Without a folder nothing is locked, Read answers an empty pair and Replace the reason.
GlobalsLock::GlobalsLock(bool create) : folder_(UserFolder(create, &folderTrouble_)) {
  if (!folder_) return;
  lock_.emplace(folder_);
  FinishReplacement();
}

CQSPathName GlobalsLock::File(const char* name) const {
  CQSPathName path = folder_;
  if (path) path.appendFile(name);
  return path;
}

// The pending pair is put in place only while each file holds what the run that wrote it left
// there: a file that has changed since, as when the user has put back a copy, is newer and stays.
void GlobalsLock::FinishReplacement() const {
  const CQSPathName pending = File(kPendingFile);
  if (!pending.isExistingFile()) return;
  const auto parsed = ParsePending(LoadJSFileFromQSPathName(pending, /*appendNewline=*/false));
  const GlobalsRead now = Read();
  // A run cut short between the two writes leaves the new glob.js beside the old glob.settings.js,
  // so each file is compared by itself with both its old and its new bytes.
  const auto either = [](const std::string& bytes, const std::string& old,
                         const std::string& new_) { return bytes == old || bytes == new_; };
  // An unreadable file is read as empty and could match an old file that was empty, hence the test
  // of `unreadable`. A missing file may match that way, as in the first replacement ever made.
  const bool current =
      parsed && now.unreadable.empty() &&
      either(now.pair.lines, parsed->replaced.lines, parsed->replacing.lines) &&
      either(now.pair.settings, parsed->replaced.settings, parsed->replacing.settings);
  const QSErrorCode error = CatchHostError([&] {
    if (current) {
      ReplaceWholeFile(File(kGlobalsScript), parsed->replacing.lines);
      ReplaceWholeFile(File(kGlobalSettingsScript), parsed->replacing.settings);
    }
    // Comes last: if a replacement above raises an error, the pending file stays and the next lock
    // tries again. It is removed when the pair is not current as well, so that the same message
    // does not return with every lock.
    pending.rmFile();
  });
  if (error != kNoError) return;
  PrintErrorToJSConsole(
      std::string(kGlobalsScript) + ", " + kGlobalSettingsScript +
      (current  ? ": a run ended while replacing them; the pair that it wrote is now in place."
       : parsed ? ": a run ended while replacing them, and they have changed since; they stay as "
                  "they are."
                : ": a run ended while replacing them; the pair as it was stays."));
}

GlobalsRead GlobalsLock::Read() const {
  GlobalsRead read;
  if (!folder_) return read;
  read.pair.lines =
      ReadFileOrReason(File(kGlobalsScript), kGlobalsScript, read.unreadable, read.linesMissing);
  read.pair.settings = ReadFileOrReason(File(kGlobalSettingsScript), kGlobalSettingsScript,
                                        read.unreadable, read.settingsMissing);
  return read;
}

// Works in the order pending file, glob.js, glob.settings.js, removal of the pending file;
// FinishReplacement relies on that order to recover from a stop at any point.
std::optional<std::string> GlobalsLock::Replace(const GlobalsPair& pair) const {
  if (!folder_)
    return folderTrouble_.empty() ? HostErrorMessage(kErrorFileNotFound) : folderTrouble_;
  const GlobalsRead before = Read();
  // Going on would record the unreadable file as empty in the pending pair and then overwrite what
  // it holds.
  if (!before.unreadable.empty()) return before.unreadable;
  if (before.pair == pair) return std::nullopt;
  const CQSPathName pending = File(kPendingFile);
  if (auto failure = Write(pending, FormatPending({pair, before.pair}))) return failure;
  // Until glob.js is replaced the old pair stands; after that only the pending one is whole.
  if (auto failure = Write(File(kGlobalsScript), pair.lines)) {
    // The old pair is still in place, so the pending file must go, or the next lock would install
    // a pair whose replacement was reported as failed.
    pending.rmFile();
    return failure;
  }
  // Here the pending file stays on failure: glob.js is already new, and the next GlobalsLock
  // completes the pair from it.
  if (auto failure = Write(File(kGlobalSettingsScript), pair.settings)) return failure;
  pending.rmFile();
  return std::nullopt;
}

// The temporary lock lasts until Read has returned, and its constructor first finishes any pending
// replacement. The answer does not follow later calls of Replace, and the reference holds only
// until ForgetLoadedGlobals.
const GlobalsRead& LoadedGlobals() {
  if (!s_loaded) s_loaded = GlobalsLock(/*create=*/false).Read();
  return *s_loaded;
}

void ForgetLoadedGlobals() { s_loaded.reset(); }

std::string KeepDamagedCopy(const char* fileName, std::string_view bytes) {
  const CQSPathName folder = UserFolder(/*create=*/false);
  if (!folder) return "";
  // The names tried are "glob.js.damaged", "glob.js.damaged-2" and so on up to "-999". Only a name
  // in use leads to the next one; a failed save ends the search with an empty answer.
  for (int number = 1; number < 1000; ++number) {
    CQSPathName copy = folder;
    const std::string suffix = number == 1 ? "" : "-" + std::to_string(number);
    copy.appendFile((std::string(fileName) + ".damaged" + suffix).c_str());
    if (copy.isExistingFile() || copy.isExistingFolder()) continue;
    return SaveJSFileFromQSPathName(copy, bytes) ? copy.diPath() : "";
  }
  return "";
}

// A plain name gives global.x=..., any other a quoted one in brackets, as in global["a b"]=....
// The whole assignment is then quoted again, so such a name is escaped twice and
// NameOfSavedGlobalLine has to take two literals apart.
std::string SavedGlobalLine(std::u16string_view name, std::u16string_view source) {
  const std::u16string place =
      TZIsPlainName(name) ? u'.' + std::u16string(name) : u'[' + TZQuoteString(name) + u']';
  const std::u16string assignment = u"global" + place + u'=' + std::u16string(source);
  return std::string(kLineStart) + ToUtf8(TZQuoteString(assignment)) + std::string(kLineEnd);
}

std::optional<std::u16string> NameOfSavedGlobalLine(std::string_view line) {
  if (!line.starts_with(kLineStart) || !line.ends_with(kLineEnd)) return std::nullopt;
  line.remove_prefix(kLineStart.size());
  line.remove_suffix(kLineEnd.size());
  const std::u16string literal = FromUtf8(line);
  std::u16string_view rest = literal;
  const std::optional<std::u16string> assignment = TakeLiteral(rest);
  // Text behind the literal means that the line does more than assign the variable, so it is not
  // of the saved form.
  if (!assignment || !rest.empty()) return std::nullopt;

  std::u16string_view text = *assignment;
  if (text.starts_with(u"global.")) {
    // For "global.x=1" the sign is at 8, giving a name of 8 - 7 = 1 unit. Without a sign the
    // length wraps to a huge number, which substr cuts to the end, and the next line rejects the
    // text.
    const std::u16string_view name = text.substr(7, text.find(u'=') - 7);
    if (text.find(u'=') == text.npos || !TZIsPlainName(name)) return std::nullopt;
    return std::u16string(name);
  }
  if (!text.starts_with(u"global[")) return std::nullopt;
  text.remove_prefix(7);
  // The name is taken as a literal rather than searched for, because a quoted name may itself hold
  // "]=".
  std::optional<std::u16string> name = TakeLiteral(text);
  if (!name || !text.starts_with(u"]=")) return std::nullopt;
  return name;
}
