// Assigns, joins and orders owned strings.
#include "foundation/str_class.h"

#include <algorithm>
#include <optional>

#include "foundation/host_error.h"
#include "tezra/unicode.h"

using enum TZEncoding;

namespace {

// The significant digits of a numeric key. They are never converted, so any number of them works.
std::optional<std::string_view> DigitsOf(TZConstStr str) {
  const std::string_view text = TZStrView(str);
  if (str->encoding != kPdfDoc || text.empty()) return std::nullopt;
  if (text.find_first_not_of("0123456789") != text.npos) return std::nullopt;
  // For "000" the search finds nothing and answers npos, which min turns into the size, so the
  // result is an empty view that counts as zero and sorts before "1".
  return text.substr(std::min(text.find_first_not_of('0'), text.size()));
}

bool LessByEncoding(TZConstStr a, TZConstStr b) {
  return a->encoding != b->encoding ? a->encoding < b->encoding : TZStrCmp(a, b) < 0;
}

}  // namespace

CTZStr CTZStr::FromBytes(std::string_view bytes, TZEncoding encoding) {
  if (!std::in_range<int32_t>(bytes.size())) RaiseHostError(kErrorOutOfMemory);
  CTZStr str(nullptr, encoding);
  // The constructor has already made an empty record, so an empty view, whose data may be null,
  // needs no copying.
  if (!bytes.empty()) {
    TZStrSetBytesWithSize(str.get(), bytes.data(), encoding, static_cast<int32_t>(bytes.size()));
  }
  return str;
}

CTZStr CTZStr::FromUnits(std::u16string_view units) {
  // Sizes are signed 32-bit byte counts, so the limit falls on twice the number of units:
  // 1073741823 at most.
  if (!std::in_range<int32_t>(2 * units.size())) RaiseHostError(kErrorOutOfMemory);
  return CTZStr(TZStrNewFromQSUns16WithLen(units.data(), static_cast<int32_t>(2 * units.size())));
}

CTZStr& CTZStr::operator=(TZConstStr source) {
  if (!source) {
    TZStrDestroy(&str_);
  } else if (str_) {
    TZStrAssign(str_, source);
  } else {
    str_ = TZStrCopyImpl(source);
  }
  return *this;
}

CTZStr& CTZStr::operator+=(const CTZStr& tail) {
  if (!tail) return *this;
  if (IsEmpty()) return *this = tail;
  // TZStrCatTZStr converts the tail to this record's encoding, and an 8-bit one would turn what it
  // lacks into bullets. Widening first keeps both texts whole.
  if (str_->encoding != tail.str_->encoding) TZStrSetEncoding(str_, kUnicode);
  TZStrCatTZStr(str_, {tail.str_});
  return *this;
}

CTZStr& CTZStr::operator+=(QSConstText tail) {
  return tail ? *this += CTZStr(TZStrNewFromQSText(tail)) : *this;
}

CTZStr& CTZStr::operator+=(const char* tail) {
  if (!tail) return *this;
  if (IsEmpty() || str_->encoding == kUnicode || IsMarked(tail)) {
    return *this += CTZStr(tail, kDetect);
  }
  TZStrCat(str_, tail);
  return *this;
}

bool TZStrLessNumbersFirst::operator()(TZConstStr a, TZConstStr b) const {
  const auto left = DigitsOf(a);
  const auto right = DigitsOf(b);
  // Without leading zeros a longer key is the larger number, and at equal length text order is
  // numeric order: "9" (size 1) comes before "10" (size 2).
  if (left && right) return std::pair(left->size(), *left) < std::pair(right->size(), *right);
  return left || right ? left.has_value() : LessByEncoding(a, b);
}

bool CTZStrLessNumbersFirst::operator()(const CTZStr& a, const CTZStr& b) const {
  // Two strings without records are equal here, because nothing is less than a missing `b`.
  return b && (!a || TZStrLessNumbersFirst()(a.get(), b.get()));
}

bool CTZStrLess::operator()(const CTZStr& a, const CTZStr& b) const {
  return b && (!a || LessByEncoding(a.get(), b.get()));
}
