// Encoding dictionaries and ToUnicode CMaps.
#include "hostdata/fonts/encodings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/host_error.h"
#include "foundation/lazy_atom.h"
#include "hostdata/cos/dictionaries.h"
#include "tezra/host/kernel.h"
#include "tezra/host/utility.h"

namespace {

#include "hostdata/fonts/encoding_tables.inc"

// Turns compact text tables, one row per encoding name, into PDF objects kept in a resources
// dictionary under that name. RowOf picks the row; its differences text becomes a Differences
// array, while its codespace and range texts become CMap text inside a stream. The New functions
// build without looking for an existing entry, and the GetOrNew functions build only when the
// lookup answers null, which is how fonts come to share one object. The range tables pass through
// the same parser at compile time and at run time, so the run-time path has no branch for a
// malformed token.
struct EncodingRow {
  const char* name;
  const char* baseEncoding;
  const char* differences;
  const char* codespace;
  const char* ranges;
};

// A null base leaves BaseEncoding out of the dictionary, and a null codespace means that
// ToUnicodeNew has nothing to build. The "WinCP" names must equal the text before the "+" of a
// font's resource name, since that text is what gets looked up here.
constexpr EncodingRow s_encodingInfo[] = {
    {"PDFDocEncoding", nullptr, kPDFDocEncodingDifferences, nullptr, nullptr},
    {"WinCP1250", "WinAnsiEncoding", kWinCP1250Differences, kWinCP1250Codespace, kWinCP1250Ranges},
    {"WinCP1251", "WinAnsiEncoding", kWinCP1251Differences, kWinCP1251Codespace, kWinCP1251Ranges},
    {"WinCP1252", "WinAnsiEncoding", kWinCP1252Differences, kWinCP1252Codespace, kWinCP1252Ranges},
    {"WinCP1253", "WinAnsiEncoding", kWinCP1253Differences, kWinCP1253Codespace, kWinCP1253Ranges},
};

const CLazyAtom kEncodingKey("Encoding");
const CLazyAtom kToUnicodeKey("ToUnicode");
const CLazyAtom kTypeKey("Type");
const CLazyAtom kDifferencesKey("Differences");
const CLazyAtom kBaseEncodingKey("BaseEncoding");
const CLazyAtom kFilterKey("Filter");
const CLazyAtom kFlateDecode("FlateDecode");

// A CMap text this long or longer is compressed.
constexpr size_t kLongestPlainCMap = 256;

const EncodingRow* RowOf(QSAtom name) {
  for (const EncodingRow& row : s_encodingInfo) {
    if (HostKernel_AtomFromString(row.name) == name) return &row;
  }
  return nullptr;
}

// Splits at any run of white space, so no word is empty and callers may read word[0] at once.
std::vector<std::string> Words(const char* text) {
  std::istringstream stream(text);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// Codes low to high stand for consecutive characters from first: 41-43:0410 takes 0x41 to U+0410
// and 0x43 to U+0412. For a codespace, first stays 0 and is not used.
struct CodeRange {
  unsigned low, high, first;
};

// Takes exactly `count` upper-case digits: "4A" gives 4 * 16 + 10 = 74, while "4a" and "04A" give
// nothing for a count of 2.
constexpr std::optional<unsigned> Hex(std::string_view digits, size_t count) {
  if (digits.size() != count) return std::nullopt;
  unsigned value = 0;
  for (const char c : digits) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return value;
}

// "LOW-HIGH:FIRST" or "CODE:FIRST" of a bfrange, "LOW-HIGH" or "CODE" of a codespace; nothing for
// a token of any other form.
constexpr std::optional<CodeRange> RangeOf(std::string_view token, bool bfrange) {
  std::string_view codes = token, first;
  if (bfrange) {
    const size_t colon = token.find(':');
    if (colon == token.npos) return std::nullopt;
    codes = token.substr(0, colon);
    first = token.substr(colon + 1);
  }
  const size_t dash = codes.find('-');
  const auto low = Hex(codes.substr(0, dash), 2);
  // Without a dash the whole text was read as low, and a single code is a range of one.
  const auto high = dash == codes.npos ? low : Hex(codes.substr(dash + 1), 2);
  const auto unicode = bfrange ? Hex(first, 4) : std::optional<unsigned>(0);
  if (!low || !high || !unicode || *high < *low) return std::nullopt;
  return CodeRange{*low, *high, *unicode};
}

// The ranges of a table, or -1 when a token is malformed.
constexpr int CountRanges(std::string_view table, bool bfrange) {
  int count = 0;
  while (!table.empty()) {
    const size_t blank = table.find(' ');
    const std::string_view token = table.substr(0, blank);
    table = blank == table.npos ? std::string_view() : table.substr(blank + 1);
    // Repeated blanks are skipped as Words skips them. A tab or newline is no separator here, so
    // it ends up inside a token and fails the check.
    if (token.empty()) continue;
    if (!RangeOf(token, bfrange)) return -1;
    ++count;
  }
  return count;
}

// A row with a codespace must have at least one range in both tables, or the build stops. Rows
// without a codespace are passed over.
static_assert(std::ranges::all_of(s_encodingInfo, [](const EncodingRow& row) {
  return !row.codespace ||
         (CountRanges(row.codespace, false) > 0 && CountRanges(row.ranges, true) > 0);
}));

std::vector<CodeRange> Ranges(const char* table, bool bfrange) {
  std::vector<CodeRange> ranges;
  // The dereference has no test of its own: it relies on the static_assert above, so only tables
  // covered by it may come here.
  for (const std::string& word : Words(table)) ranges.push_back(*RangeOf(word, bfrange));
  return ranges;
}

CosObj Lookup(CosObj resources, QSAtom group, QSAtom name) {
  const CosObj holder = HostObjects_DictGet(resources, group);
  if (!HostObjects_DictKnown(holder, name)) return HostObjects_NewNull();
  return HostObjects_DictGet(holder, name);
}

// The type check keeps a missing group from being touched or created.
void Remove(CosObj resources, QSAtom group, QSAtom name) {
  const CosObj holder = HostObjects_DictGet(resources, group);
  if (HostObjects_GetType(holder) == CosType::kDict) HostObjects_DictRemove(holder, name);
}

bool IsNull(CosObj object) { return HostObjects_GetType(object) == CosType::kNull; }

std::string CMapText(const EncodingRow& row) {
  const auto codespace = Ranges(row.codespace, /*bfrange=*/false);
  const auto ranges = Ranges(row.ranges, /*bfrange=*/true);
  std::string text;
  char line[256];
  // The fixed text takes 142 characters and the name goes in three times, so "WinCP1250" makes 142
  // + 27 = 169 of the 255 that fit. A name of more than 37 characters would be cut off.
  std::snprintf(line, sizeof line,
                "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo\n"
                "<<\n/Registry (%s)\n/Ordering (%s)\n/Supplement 0\n>> def\n/CMapName /%s def\n",
                row.name, row.name, row.name);
  text += line;
  // The count must match the number of lines that follow, so it comes from the same vector as the
  // loop.
  std::snprintf(line, sizeof line, "%zu begincodespacerange\n", codespace.size());
  text += line;
  for (const CodeRange& range : codespace) {
    std::snprintf(line, sizeof line, "<%.2X> <%.2X>\n", range.low, range.high);
    text += line;
  }
  std::snprintf(line, sizeof line, "endcodespacerange\n\n%zu beginbfrange\n", ranges.size());
  text += line;
  for (const CodeRange& range : ranges) {
    // The padding keeps codes at two digits and characters at four: 0x80 for U+20AC is written as
    // <80> <80> <20AC>.
    std::snprintf(line, sizeof line, "<%.2X> <%.2X> <%.4X>\n", range.low, range.high, range.first);
    text += line;
  }
  text += "endbfrange\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return text;
}

}  // namespace

CosObj EncodingNew(CosObj resources, QSAtom name) {
  const EncodingRow* row = RowOf(name);
  CosObj encoding = HostObjects_NewNull();
  if (!row) return encoding;
  // A host error at any step ends here, and since `encoding` is set last, the answer is then null.
  CatchHostError([&] {
    const CosDoc document = HostObjects_GetDocument(resources);
    const CosObj holder = PICosDictEnsure(resources, kEncodingKey);
    const CosObj made = HostObjects_NewDict(document, kIndirect);
    HostObjects_DictPut(
        made, kTypeKey,
        HostObjects_NewName(nullptr, kDirect, HostKernel_AtomFromString("Encoding")));
    const CosObj differences = HostObjects_NewArray(document, kDirect);
    int32_t index = 0;
    // A number sets the code of the name after it, and further names take the codes that follow:
    // "24 breve caron" puts breve at 24 and caron at 25. A word that begins with a digit is taken
    // for a number.
    for (const std::string& word : Words(row->differences)) {
      const CosObj element =
          word[0] >= '0' && word[0] <= '9'
              ? HostObjects_NewInteger(nullptr, kDirect, std::atoi(word.c_str()))
              : HostObjects_NewName(nullptr, kDirect, HostKernel_AtomFromString(word.c_str()));
      HostObjects_ArrayPut(differences, index++, element);
    }
    HostObjects_DictPut(made, kDifferencesKey, differences);
    if (row->baseEncoding) {
      HostObjects_DictPut(
          made, kBaseEncodingKey,
          HostObjects_NewName(nullptr, kDirect, HostKernel_AtomFromString(row->baseEncoding)));
    }
    // Registered only when complete, so a failure leaves no half-filled dictionary under the name.
    HostObjects_DictPut(holder, name, made);
    encoding = made;
  });
  return encoding;
}

CosObj EncodingGet(CosObj resources, QSAtom name) { return Lookup(resources, kEncodingKey, name); }

CosObj EncodingGetOrNew(CosObj resources, QSAtom name) {
  const CosObj encoding = EncodingGet(resources, name);
  return IsNull(encoding) ? EncodingNew(resources, name) : encoding;
}

void EncodingDelete(CosObj resources, QSAtom name) { Remove(resources, kEncodingKey, name); }

CosObj ToUnicodeNew(CosObj resources, QSAtom name) {
  const EncodingRow* row = RowOf(name);
  if (!row || !row->codespace || !row->ranges) return HostObjects_NewNull();
  const CosDoc document = HostObjects_GetDocument(resources);
  const CosObj holder = PICosDictEnsure(resources, kToUnicodeKey);
  const std::string text = CMapText(*row);

  CosObj attributes = HostObjects_NewNull();
  // Short text is stored plain, with null attributes. The header of a "WinCP" row (169), the
  // closing lines (73) and the codespace count line (at least 22) already make 264, so all of
  // those rows are compressed.
  if (text.size() > kLongestPlainCMap) {
    attributes = HostObjects_NewDict(document, kDirect);
    const CosObj filters = HostObjects_NewArray(document, kDirect);
    HostObjects_ArrayPut(filters, 0, HostObjects_NewName(nullptr, kDirect, kFlateDecode));
    HostObjects_DictPut(attributes, kFilterKey, filters);
  }
  const QSStm source = HostUtility_OpenMemoryStream(text.data(), text.size());
  CosObj stream = HostObjects_NewNull();
  // The error is held back until the source stream is closed, then raised again, so neither path
  // leaves the stream open. Raising before the DictPut also keeps a null from being registered.
  const QSErrorCode error = CatchHostError([&] {
    stream = HostObjects_NewStream(document, source, CosStreamForm::kDecoded, attributes);
  });
  HostUtility_CloseStream(source);
  if (error != kNoError) RaiseHostError(error);
  HostObjects_DictPut(holder, name, stream);
  return stream;
}

CosObj ToUnicodeGet(CosObj resources, QSAtom name) {
  return Lookup(resources, kToUnicodeKey, name);
}

CosObj ToUnicodeGetOrNew(CosObj resources, QSAtom name) {
  const CosObj map = ToUnicodeGet(resources, name);
  return IsNull(map) ? ToUnicodeNew(resources, name) : map;
}

void ToUnicodeDelete(CosObj resources, QSAtom name) { Remove(resources, kToUnicodeKey, name); }
