// CTZStr, the owner of one string record, and the orders of strings as keys.
#pragma once

#include <utility>

#include "foundation/str.h"

// Holds a record or none. It frees through the host, so it must not outlive the plug-in's
// unloading.
class CTZStr {
 public:
  CTZStr() = default;
  // Takes over a record, or none for null.
  explicit CTZStr(TZStr str) : str_(str) {}
  // As TZStrNewImpl.
  CTZStr(const char* bytes, TZEncoding encoding) : str_(TZStrNewImpl(bytes, encoding)) {}
  // As TZStrSetBytesWithSize, so zeros are kept.
  static CTZStr FromBytes(std::string_view bytes, TZEncoding encoding);
  // Marked text of the units, as TZStrNewFromQSUns16WithLen.
  static CTZStr FromUnits(std::u16string_view units);

  CTZStr(const CTZStr& other) : str_(other ? TZStrCopyImpl(other.str_) : nullptr) {}
  CTZStr(CTZStr&& other) noexcept : str_(other.release()) {}
  CTZStr& operator=(const CTZStr& other) { return *this = other.get(); }
  CTZStr& operator=(CTZStr&& other) noexcept {
    TZStrDelete(std::exchange(str_, other.release()));
    return *this;
  }
  // Copies a record, unlike the constructor; null leaves none.
  CTZStr& operator=(TZConstStr source);
  ~CTZStr() { TZStrDelete(str_); }

  TZStr get() const { return str_; }
  TZStr release() { return std::exchange(str_, nullptr); }
  explicit operator bool() const { return str_ != nullptr; }

  // An empty string takes the tail's encoding; two different ones join as kUnicode. Null is
  // allowed.
  CTZStr& operator+=(const CTZStr& tail);
  CTZStr& operator+=(QSConstText tail);
  // Bytes without a mark are taken to be in an 8-bit string's own encoding, else PDFDocEncoding.
  CTZStr& operator+=(const char* tail);

 private:
  bool IsEmpty() const { return !str_ || TZStrIsNull(str_); }

  TZStr str_ = nullptr;
};

// kPdfDoc strings of digits come first, by value, so "7" and "007" are one key. The rest follow by
// encoding and then text, so one text in two encodings is two keys.
struct TZStrLessNumbersFirst {
  bool operator()(TZConstStr a, TZConstStr b) const;
};

// The same, after the string without a record.
struct CTZStrLessNumbersFirst {
  bool operator()(const CTZStr& a, const CTZStr& b) const;
};

// The string without a record, then by encoding and text.
struct CTZStrLess {
  bool operator()(const CTZStr& a, const CTZStr& b) const;
};
