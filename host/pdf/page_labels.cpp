// Page labels: ranges of pages that are numbered in a style of their own, with a prefix.
#include <cstdint>
#include <map>
#include <optional>
#include <qpdf/QPDFNumberTreeObjectHelper.hh>

#include "core/atom.h"
#include "core/encodings.h"
#include "core/error.h"
#include "core/text.h"
#include "pdf/document.h"
#include "pdf/page_label_edits.h"
#include "pdf/page_labels.h"
#include "pdf/walk.h"
#include "tezra/host/document.h"

namespace host {
namespace {

// A page's number in its range: a start as large as a PDF integer plus a page's offset, which no
// 64-bit integer holds.
using Number = __int128;

// What a label for an absurd number is cut to, rather than exhausting memory.
constexpr size_t kLongestNumeral = 1000;

std::string Decimal(Number number) {
  const bool negative = number < 0;
  std::string digits;
  do {
    const auto digit = static_cast<int>(number % 10);
    digits += static_cast<char>('0' + (negative ? -digit : digit));
    number /= 10;
  } while (number != 0);
  if (negative) digits += '-';
  return {digits.rbegin(), digits.rend()};
}

std::string Roman(Number number) {
  static constexpr std::pair<int, const char*> kDigits[] = {
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
  std::string text;
  for (const auto& [value, digits] : kDigits) {
    for (; number >= value && text.size() < kLongestNumeral; number -= value) text += digits;
  }
  text.resize(std::min(text.size(), kLongestNumeral));
  return text;
}

// A, B, ... Z, AA, BB, ... as the standard counts.
std::string Letters(Number number) {
  const Number repeat = (number - 1) / 26 + 1;
  return std::string(static_cast<size_t>(std::min<Number>(repeat, kLongestNumeral)),
                     static_cast<char>('A' + static_cast<int>((number - 1) % 26)));
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Numeral(const std::string& style, Number number) {
  if (number < 1 && style != "/D") return {};
  if (style == "/D") return Decimal(number);
  if (style == "/R") return Roman(number);
  if (style == "/r") return Lower(Roman(number));
  if (style == "/A") return Letters(number);
  if (style == "/a") return Lower(Letters(number));
  return {};
}

// The ranges as last read, while the document is unchanged: a page report or a split asks for them
// once a page.
struct ReadRanges {
  ReadWhileUnchanged<LabelRanges> ranges;
};

}  // namespace

const LabelRanges& LabelRangesOf(PDDoc doc) {
  _t_CosDoc& objects = CosDocOf(doc);
  objects.WriteDeferredLabels();
  return objects.Keep<ReadRanges>().ranges.At(objects.changeCount(), [&] {
    LabelRanges ranges;
    QPDFObjectHandle tree = ValueAt(CatalogOf(doc), "/PageLabels");
    if (!tree.isDictionary()) return ranges;
    try {
      for (auto [start, label] : QPDFNumberTreeObjectHelper(tree, objects.pdf())) {
        if (label.isDictionary()) ranges.emplace(start, label);
      }
    } catch (const std::exception&) {
    }
    return ranges;
  });
}

void SetLabelRanges(PDDoc doc, const LabelRanges& ranges) {
  std::vector<QPDFObjectHandle> numbers;
  for (const auto& [start, value] : ranges) {
    numbers.push_back(QPDFObjectHandle::newInteger(start));
    numbers.push_back(value);
  }
  QPDFObjectHandle tree = QPDFObjectHandle::newDictionary();
  tree.replaceKey("/Nums", QPDFObjectHandle::newArray(numbers));
  CatalogOf(doc).replaceKey("/PageLabels", tree);
  CosDocOf(doc).NoteChange();
  ForgetLabelRuns(CosDocOf(doc));
}

void HostDocument_GetPageLabelText(PDDoc doc, int32_t number, QSText text) {
  PageAt(doc, number);
  const LabelRanges& ranges = LabelRangesOf(doc);
  auto range = ranges.upper_bound(number);
  if (range == ranges.begin()) return SetUnits(text, DecodePdfText(std::to_string(number + 1)));
  --range;
  QPDFObjectHandle label = range->second;
  QPDFObjectHandle style = label.getKey("/S");
  QPDFObjectHandle prefix = label.getKey("/P");
  QPDFObjectHandle start = label.getKey("/St");
  const long long first = start.isInteger() ? start.getIntValue() : 1;
  std::u16string units = prefix.isString() ? DecodePdfText(prefix.getStringValue()) : u"";
  if (style.isName()) {
    units += DecodePdfText(Numeral(style.getName(), Number(first) + (number - range->first)));
  }
  SetUnits(text, std::move(units));
}

void HostDocument_SetPageLabel(PDDoc doc, int32_t number, QSAtom style, const char* prefix,
                               size_t prefixSize, int32_t firstNumber) {
  PageAt(doc, number);
  if (firstNumber < 1) Raise(kErrorBadParameter, "Pages are labelled from 1 on.");
  QPDFObjectHandle label = QPDFObjectHandle::newDictionary();
  if (const std::string_view name = TextOf(style); !name.empty()) {
    label.replaceKey("/S", QPDFObjectHandle::newName("/" + std::string(name)));
  }
  if (prefixSize > 0) {
    label.replaceKey("/P", QPDFObjectHandle::newString(std::string(&Deref(prefix), prefixSize)));
  }
  if (firstNumber != 1) label.replaceKey("/St", QPDFObjectHandle::newInteger(firstNumber));

  LabelRanges ranges = LabelRangesOf(doc);
  ranges[number] = label;
  // Pages before the first range would otherwise lose their numbers.
  if (!ranges.contains(0)) {
    QPDFObjectHandle decimal = QPDFObjectHandle::newDictionary();
    decimal.replaceKey("/S", QPDFObjectHandle::newName("/D"));
    ranges[0] = decimal;
  }
  SetLabelRanges(doc, ranges);
}

}  // namespace host
