// Writes and reads the text form of a cabinet.
#include "core/cabinet_format.h"

#include <algorithm>
#include <charconv>

#include "core/atom.h"
#include "core/error.h"
#include "core/stream.h"
#include "tezra/host/data.h"
#include "tezra/unicode.h"

namespace host {
namespace {

// Copying and destroying a cabinet recurse, so a file may not nest them without bound.
constexpr int kMaxDepth = 1000;

// The two strings run in parallel: the byte at an index here is written as a backslash and the
// character at the same index in kByteNames.
constexpr std::string_view kNamedBytes = "\n\r\t\"\\";
constexpr std::string_view kByteNames = "nrt\"\\";

// The parameter must be unsigned: as a negative char, each byte of a non-ASCII UTF-8 character
// would count as a control character.
bool IsControl(unsigned char byte) { return byte < ' ' || byte == 0x7F; }

// Leaves the text as it was when the prefix does not match, so that several prefixes can be tried
// in turn.
bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Takes what precedes the separator, or all, and the separator with it.
std::string_view TakeUpTo(std::string_view& text, char separator) {
  const std::string_view taken = text.substr(0, text.find(separator));
  // The last piece has no separator after it, hence the minimum: "a/b" gives "a" and drops two
  // bytes, then "b" drops one, not two.
  text.remove_prefix(std::min(taken.size() + 1, text.size()));
  return taken;
}

// The whole text must be the number: "12x", an empty text, a leading space or plus sign, and a
// value beyond the type's range all give nullopt. The base is passed on only where one is given,
// as from_chars takes none for a double.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text, auto... base) {
  Number number{};
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number, base...);
  if (error != std::errc() || end != text.end()) return std::nullopt;
  return number;
}

// Control characters and the reserved ones are escaped.
std::string Escape(std::string_view bytes, std::string_view reserved) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string escaped;
  for (const unsigned char byte : bytes) {
    if (const size_t named = kNamedBytes.find(byte); named != kNamedBytes.npos) {
      escaped += {'\\', kByteNames[named]};
    } else if (IsControl(byte) || reserved.find(byte) != reserved.npos) {
      // A slash in a key becomes \2F. None of the named escapes is a hexadecimal digit, so
      // Unescape can tell the two kinds apart by the first character.
      escaped += {'\\', kDigits[byte >> 4], kDigits[byte & 0xF]};
    } else {
      escaped += byte;
    }
  }
  return escaped;
}

std::optional<std::string> Unescape(std::string_view escaped) {
  std::string bytes;
  for (size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '\\') {
      bytes += escaped[i];
      continue;
    }
    const std::string_view digits = escaped.substr(i + 1, 2);
    // Searching for an empty string finds it at index 0, so without the check for emptiness a
    // backslash at the very end would be read as a line feed.
    if (const size_t named = kByteNames.find(digits.substr(0, 1));
        !digits.empty() && named != kByteNames.npos) {
      bytes += kNamedBytes[named];
      ++i;
      continue;
    }
    const auto byte = ParseNumber<uint8_t>(digits, 16);
    // The length is checked too, because a single digit at the end, as in \4, would parse as a
    // number.
    if (!byte || digits.size() != 2) return std::nullopt;
    bytes += *byte;
    i += digits.size();
  }
  return bytes;
}

std::string Quote(std::string_view bytes) { return '"' + Escape(bytes, "") + '"'; }

std::optional<std::string> Unquote(std::string_view text) {
  // A lone quote fails here, since nothing is left to serve as the closing one.
  if (!TakePrefix(text, "\"") || !text.ends_with('"')) return std::nullopt;
  // In "a\" the final quote is taken as the closing one, which leaves a bare backslash that
  // Unescape refuses.
  return Unescape(text.substr(0, text.size() - 1));
}

// Each form written here has its counterpart in ParseValue, so the two must change together.
struct ValueFormatter {
  std::string operator()(std::monostate) const { return "null"; }
  std::string operator()(bool flag) const { return flag ? "true" : "false"; }
  std::string operator()(int32_t number) const { return std::to_string(number); }
  std::string operator()(uint32_t number) const { return "unsigned " + std::to_string(number); }
  std::string operator()(double number) const {
    char digits[32];
    // Without a precision, to_chars writes the shortest digits that read back as the same double.
    return "double " + std::string(digits, std::to_chars(digits, std::end(digits), number).ptr);
  }
  std::string operator()(QSAtom atom) const {
    // The null atom has no quotes, which keeps it apart from an atom named "null".
    return "atom " + (atom == kNullAtom ? "null" : Quote(TextOf(atom)));
  }
  std::string operator()(const std::string& bytes) const { return "string " + Quote(bytes); }
  std::string operator()(const BoxedText& text) const { return Quote(Utf8Of(text.get())); }
  // Only an empty cabinet gets here, as AppendEntries descends into the others.
  std::string operator()(const BoxedCabinet&) const { return "{}"; }
  std::string operator()(const TypedPointer& pointer) const {
    Raise(kErrorBadParameter, "A pointer to " + pointer.typeName + " cannot be stored.");
  }
};

void AppendEntries(std::string& lines, const std::string& prefix, const Cabinet& cabinet) {
  for (const std::string& key : cabinet.Keys()) {
    // Within a key these three would otherwise split the path, end it, or turn the line into a
    // comment.
    const std::string path = prefix + Escape(key, "/=#");
    // A cabinet with entries shows only in the paths of its values. An empty one needs a line of
    // its own, or it would be lost.
    if (const Cabinet* nested = cabinet.FindCabinet(key); nested && nested->size() > 0) {
      AppendEntries(lines, path + '/', *nested);
    } else {
      lines += path + '=' + std::visit(ValueFormatter(), *cabinet.Find(key)) + '\n';
    }
  }
}

std::optional<CabinetValue> ParseValue(std::string_view text) {
  if (text == "null") return CabinetValue();
  if (text == "{}") return BoxedCabinet(Cabinet());
  // Has to come before the "atom " prefix, after which only a quoted name is accepted.
  if (text == "atom null") return kNullAtom;
  // From here on a matching prefix has been cut from the text, so each branch returns, with
  // nullopt for a bad value, instead of trying the next form.
  if (TakePrefix(text, "unsigned ")) return ParseNumber<uint32_t>(text);
  if (TakePrefix(text, "double ")) return ParseNumber<double>(text);
  if (TakePrefix(text, "string ")) {
    // Plug-ins would read marked bytes up to a zero unit, which a string does not end in.
    const auto bytes = Unquote(text);
    // Such a value therefore comes back as a text and not as a byte string.
    if (bytes && IsMarked(*bytes)) return BoxedText(_t_QSTextRec{FromBigEndian(*bytes)});
    return bytes;
  }
  if (TakePrefix(text, "atom ")) {
    if (const auto name = Unquote(text)) return AtomOf(*name);
    return std::nullopt;
  }
  if (const auto unquoted = Unquote(text)) return TextValue(*unquoted);
  return ParseFlagOrInteger(text);
}

}  // namespace

std::string FormatCabinet(const Cabinet& cabinet) {
  std::string lines;
  AppendEntries(lines, "", cabinet);
  return lines;
}

void ParseAssignments(std::string_view lines, std::string_view sourceName, std::string_view form,
                      const std::function<bool(std::string_view, CabinetValue)>& accept,
                      std::vector<std::string>* damaged) {
  // Skipped lines are counted too, so that the number in a message is the line's place in the
  // source.
  for (int number = 1; !lines.empty(); ++number) {
    std::string_view line = TakeUpTo(lines, '\n');
    // Accepts lines that end in CR LF. No value loses a byte by this, because Escape writes a
    // carriage return as \r.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.starts_with('#')) continue;
    // The first "=" ends the path, and later ones belong to the value. A line without one leaves
    // an empty value, which ParseValue refuses.
    const std::string_view path = TakeUpTo(line, '=');
    auto value = ParseValue(line);
    if (!value || !accept(path, std::move(*value))) {
      std::string message = std::string(sourceName) + ':' + std::to_string(number) + ": expected " +
                            std::string(form) + ", with true, false, a number or \"text\"";
      if (!damaged) Raise(kErrorGeneral, std::move(message));
      damaged->push_back(std::move(message));
    }
  }
}

// The first bad line raises, and what was read before it is dropped. Later lines win: after A=1,
// the line A/B=2 replaces the number with a cabinet.
Cabinet ParseCabinet(std::string_view lines, std::string_view sourceName) {
  Cabinet cabinet;
  ParseAssignments(lines, sourceName, "KEY/KEY=VALUE",
                   [&](std::string_view path, CabinetValue value) {
                     return PutAtPath(cabinet, path, std::move(value));
                   });
  return cabinet;
}

std::optional<CabinetValue> ParseFlagOrInteger(std::string_view text) {
  if (text == "true" || text == "false") return text == "true";
  return ParseNumber<int32_t>(text);
}

bool PutAtPath(Cabinet& root, std::string_view path, CabinetValue value) {
  // Counting the slashes first tells the last key even when it is empty: "a/" is the key "" in the
  // cabinet "a".
  auto depth = std::ranges::count(path, '/');
  if (depth > kMaxDepth) return false;
  for (Cabinet* cabinet = &root;; --depth) {
    // Unescaped only after the split, so that an escaped slash stays part of its key. Cabinets
    // made for earlier keys remain if a later key is malformed.
    const auto key = Unescape(TakeUpTo(path, '/'));
    if (!key) return false;
    if (depth == 0) {
      cabinet->Put(*key, std::move(value));
      return true;
    }
    cabinet = &cabinet->EnsureCabinet(*key);
  }
}

void HostData_WriteCabinet(QSCabinet cabinet, QSStm stream) {
  // The whole text is made before any of it is written, so a pointer in the cabinet raises while
  // the stream is still untouched.
  WriteAll(stream, FormatCabinet(Deref(cabinet)));
}

QSCabinet HostData_ReadCabinet(QSStm stream) {
  return new Cabinet(ParseCabinet(ReadAll(stream), "a stream"));
}

}  // namespace host
