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

// The new pair, written whole before either file is replaced: the length of glob.js in decimal
// and a line end, then both files' bytes.
constexpr char kPendingFile[] = "glob.pending";

constexpr std::string_view kLineStart = "try{eval((new String(";
constexpr std::string_view kLineEnd = ")).valueOf());}catch(e){}";

CQSPathName UserFolder(bool create) {
  CQSPathName folder;
  folder.initSpecialFolder(QVSpecialCategory::kUser, QVSpecialFolder::kJavaScript, create);
  return folder;
}

std::optional<GlobalsPair> ParsePending(std::string_view bytes) {
  const size_t end = bytes.find('\n');
  size_t length = 0;
  if (end == bytes.npos ||
      std::from_chars(bytes.data(), bytes.data() + end, length).ptr != bytes.data() + end ||
      length > bytes.size() - end - 1) {
    return std::nullopt;
  }
  bytes.remove_prefix(end + 1);
  return GlobalsPair{std::string(bytes.substr(0, length)), std::string(bytes.substr(length))};
}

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
  constexpr std::u16string_view kEscaped = u"bfnrtv0";
  constexpr std::u16string_view kMeant = u"\b\f\n\r\t\v";
  while (!text.empty()) {
    const char16_t unit = text.front();
    text.remove_prefix(1);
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
      units += escape;
    }
  }
  return std::nullopt;
}

}  // namespace

GlobalsLock::GlobalsLock(bool create) : folder_(UserFolder(create)) {
  if (!folder_) return;
  lock_.emplace(folder_);
  FinishReplacement();
}

CQSPathName GlobalsLock::File(const char* name) const {
  CQSPathName path = folder_;
  if (path) path.appendFile(name);
  return path;
}

void GlobalsLock::FinishReplacement() const {
  const CQSPathName pending = File(kPendingFile);
  if (!pending.isExistingFile()) return;
  const auto pair = ParsePending(LoadJSFileFromQSPathName(pending, /*appendNewline=*/false));
  const QSErrorCode error = CatchHostError([&] {
    if (pair) {
      ReplaceWholeFile(File(kGlobalsScript), pair->lines);
      ReplaceWholeFile(File(kGlobalSettingsScript), pair->settings);
    }
    pending.rmFile();
  });
  if (error != kNoError) return;
  PrintErrorToJSConsole(std::string(kGlobalsScript) + ", " + kGlobalSettingsScript +
                        (pair ? ": a run ended while replacing them; the pair that it wrote is now "
                                "in place."
                              : ": a run ended while replacing them; the pair as it was stays."));
}

GlobalsPair GlobalsLock::Read() const {
  const auto read = [&](const char* name) {
    return folder_ ? LoadJSFileFromQSPathName(File(name), /*appendNewline=*/false) : "";
  };
  return {read(kGlobalsScript), read(kGlobalSettingsScript)};
}

bool GlobalsLock::Replace(const GlobalsPair& pair) const {
  if (!folder_) return false;
  if (Read() == pair) return true;
  const CQSPathName pending = File(kPendingFile);
  if (!SaveJSFileFromQSPathName(
          pending, std::to_string(pair.lines.size()) + '\n' + pair.lines + pair.settings)) {
    return false;
  }
  // Until glob.js is replaced the old pair stands; after that only the pending one is whole.
  if (!SaveJSFileFromQSPathName(File(kGlobalsScript), pair.lines)) {
    pending.rmFile();
    return false;
  }
  if (!SaveJSFileFromQSPathName(File(kGlobalSettingsScript), pair.settings)) return false;
  pending.rmFile();
  return true;
}

const GlobalsPair& LoadedGlobals() {
  static const GlobalsPair loaded = GlobalsLock(/*create=*/false).Read();
  return loaded;
}

std::string KeepDamagedCopy(const char* fileName, std::string_view bytes) {
  const CQSPathName folder = UserFolder(/*create=*/false);
  if (!folder) return "";
  for (int number = 1; number < 1000; ++number) {
    CQSPathName copy = folder;
    const std::string suffix = number == 1 ? "" : "-" + std::to_string(number);
    copy.appendFile((std::string(fileName) + ".damaged" + suffix).c_str());
    if (copy.isExistingFile() || copy.isExistingFolder()) continue;
    return SaveJSFileFromQSPathName(copy, bytes) ? copy.diPath() : "";
  }
  return "";
}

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
  if (!assignment || !rest.empty()) return std::nullopt;

  std::u16string_view text = *assignment;
  if (text.starts_with(u"global.")) {
    const std::u16string_view name = text.substr(7, text.find(u'=') - 7);
    if (text.find(u'=') == text.npos || !TZIsPlainName(name)) return std::nullopt;
    return std::u16string(name);
  }
  if (!text.starts_with(u"global[")) return std::nullopt;
  text.remove_prefix(7);
  std::optional<std::u16string> name = TakeLiteral(text);
  if (!name || !text.starts_with(u"]=")) return std::nullopt;
  return name;
}
