// CQSText, the owner of one host text object.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "foundation/memory.h"
#include "tezra/host/data.h"

enum StrIDS : int16_t;

// All units of a host text, valid until it changes. Null reads as empty.
std::u16string_view TextUnits(QSConstText text);

// A wrapper may hold no text at all, which reads as empty. Host errors pass to the caller's frame.
class CQSText {
 public:
  enum encodingType {
    kPdfText = 0,         // PDFDocEncoding, or marked UTF-16.
    kScriptEncoding = 1,  // The format is a HostScript.
    kHostEncoding = 2,    // The format is a HostEncoding.
    kPlatformEncoding = 3,
    kLanguageEncoding = 4,
    kUnicode = 5,        // The format is a UnicodeFormat.
    kMarkedUnicode = 6,  // Always marked UTF-16; getString does not offer it.
  };

  // The detail that some types need. Left out, it is the type's default.
  using Format = std::variant<std::monostate, HostScript, HostEncoding, UnicodeFormat>;
  static Format getDefaultFormat(encodingType type);

  // An empty text.
  CQSText();
  // A copy; null gives no text.
  explicit CQSText(QSConstText text);
  explicit CQSText(std::u16string_view units);
  // Decimal digits.
  explicit CQSText(uint32_t value);
  // One character of PDFDocEncoding.
  explicit CQSText(char character);
  // The text of a PDF string, name or stream; an empty stream gives no text, another type an empty
  // one. Host-encoded bytes are in the script's encoding, or without one in the platform's.
  explicit CQSText(CosObj object, bool hostEncoded = false, HostScript script = HostScript::kNone);
  static CQSText FromUtf8(std::string_view bytes);
  static CQSText FromPdfText(std::string_view bytes);
  // Takes over a text, or none for null.
  static CQSText Adopt(QSText text) { return CQSText(Handle(text)); }

  CQSText(const CQSText& other) : CQSText(other.get()) {}
  CQSText(CQSText&&) = default;
  CQSText& operator=(const CQSText& other) { return *this = CQSText(other); }
  CQSText& operator=(CQSText&&) = default;

  QSText get() const { return text_.get(); }
  QSText release() { return text_.release(); }
  // The text, made empty first when there is none.
  QSText ensure();
  // Leaves no text.
  void erase();

  void set(QSConstText text) { *this = CQSText(text); }
  void set(StrIDS id);
  void set(int32_t value);
  // A size of 0 means terminated units.
  void set(const char16_t* units, size_t size, UnicodeFormat format = UnicodeFormat::kNative);
  // Null is empty. Does nothing before the host's tables are fetched.
  void set(const char* bytes, encodingType type, Format format = {});
  void set(const char* bytes, size_t size, encodingType type, Format format = {});
  void makeEmpty();

  CQSText& operator+=(QSConstText tail);
  CQSText operator+(QSConstText tail) const;
  void appendInt32(int32_t value);
  // The radix is 2 to 36.
  void appendUns32(uint32_t value, int radix = 10);

  // Replace every occurrence.
  void replace(const CQSText& sought, const CQSText& replacement);
  void replace(const char* marker, const CQSText& replacement);
  // Turns one script's digits into another's, each named by its zero. Unknown ones change nothing.
  void replaceDigits(char16_t fromZero, char16_t toZero);
  // Removes white space at both ends, or everywhere. When nothing remains there is no text.
  void stripSpaces(bool everywhere = false);
  // CR, LF, CR LF and LF CR each become one LF.
  void normalizeEndOfLineFast();

  // These keep embedded zeros, and have no terminator of their own.
  std::u16string Units() const { return std::u16string(TextUnits(get())); }
  std::string Utf8() const;
  std::string PdfText() const;

  // A terminated string that lasts until the text changes, or for kPdfText and big-endian units
  // until the next such call. Null for an empty text. `size`, which may be null, gets its bytes.
  const char* getString(size_t* size, encodingType type, Format format = {}) const;
  // The same as a block of the caller's own.
  HostBlock<char> getStringCopy(size_t* size, encodingType type, Format format = {}) const;
  size_t len(encodingType type, Format format = {}) const;

  bool isEmpty() const { return !text_ || HostData_IsTextEmpty(get()); }
  size_t charLen() const { return TextUnits(get()).size(); }
  // 0 beyond the end.
  char16_t operator[](size_t index) const;
  int32_t valueAsQSInt32() const;
  // Whether PDFDocEncoding holds the text.
  bool canPDEncode() const;
  // kNullAtom for an empty text.
  QSAtom getQSAtom() const;
  HostEncoding getBestEncoding() const;

  // Negative, 0 or positive; no text sorts before any text. The first ignores case.
  int compare(QSConstText other) const;
  int compareCaseSensitive(QSConstText other) const;
  // The index of the first occurrence; -1 without one or when either text is absent.
  int32_t find(QSConstText sought) const;

  // Gives `out` what lies between two markers, either of which may be empty, from the byte offset
  // `start` on. Answers the byte offset after it, or 0 when the opening marker is absent.
  size_t snarf(size_t start, const CQSText& opening, const CQSText& closing, CQSText& out) const;
  // Gives `out` the comma-separated entry at a byte offset, which moves past it. Double quotes and
  // backslashes protect commas. False when the entry is empty.
  bool snarfEntry(size_t* offset, CQSText& out) const;

 private:
  using Handle = Owned<QSText, HostData_DestroyText>;
  explicit CQSText(Handle text) : text_(std::move(text)) {}

  // Keeps the host object, which others may be pointing to.
  void SetUnits(std::u16string_view units);

  Handle text_;
  mutable HostBlock<char> cachedString_;
};
