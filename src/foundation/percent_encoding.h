// Percent escapes, and the ways of a URL to and from units, host encodings and host texts.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/memory.h"
#include "tezra/host/encodings.h"
#include "tezra/script_errors.h"

class CQSText;

// The bytes that are written as escapes. In every set an escape that is already there stays.
enum class EscapeSet {
  kRfc1738,        // Also the characters that separate a URL's parts.
  kUrl,            // What is never safe in a URL, and "#".
  kUrlExceptHash,  // The same without "#".
  kMinimal,        // Only the space, "#" and "%".
};

std::string PercentEncoded(std::string_view bytes, EscapeSet set);

// A URL's characters. Its escapes are decoded only if they are well formed and the result is UTF-8
// beyond ASCII; otherwise its own bytes are read as Latin-1. `keepAscii` leaves the escapes of
// ASCII characters in any case.
std::u16string UrlToUnits(std::string_view url, bool keepAscii);

// The units as escaped UTF-8. A "#" stays.
std::string UnitsToUrl(std::u16string_view units);

// The conversions into a caller's buffer. `size` holds the capacity and receives what the whole
// result needs; what fits is written, without terminator. A null buffer measures, and so answers
// kTooSmall for any result but an empty one. They never raise.
enum class _t_ConvertURLErrorCode { kSuccess = 0, kInvalid = 1, kTooSmall = 2, kOutOfMemory = 3 };
using ConvertURLErrorCode = _t_ConvertURLErrorCode;

ConvertURLErrorCode PercentEncodeRFC1738(std::string_view bytes, char* out, size_t* size);
// `minimal` chooses EscapeSet::kMinimal.
ConvertURLErrorCode PercentEncodeURL(std::string_view bytes, char* out, size_t* size, bool minimal);
ConvertURLErrorCode PercentEncodeURLExceptHash(std::string_view bytes, char* out, size_t* size,
                                               bool minimal);
// A "%" that starts no escape is copied, or if `strict` ends the decoding with kInvalid.
ConvertURLErrorCode PercentDecodeURL(std::string_view url, char* out, size_t* size, bool keepAscii,
                                     bool strict);

ConvertURLErrorCode ConvertUCSToUTF8(std::u16string_view units, char* out, size_t* size);
ConvertURLErrorCode ConvertUCSToUTF8(std::string_view latin1, char* out, size_t* size);
ConvertURLErrorCode ConvertURLToUCS2(std::string_view url, char16_t* out, size_t* size,
                                     bool keepAscii);
ConvertURLErrorCode ConvertUCS2ToURL(std::u16string_view units, char* out, size_t* size);

// A URL that UrlToUnits would not decode is copied as it is.
ConvertURLErrorCode ConvertURLToSpecifiedQSEncoding(std::string_view url, char* out, size_t* size,
                                                    bool keepAscii, HostEncoding encoding);
ConvertURLErrorCode ConvertURLToOSHost(std::string_view url, char* out, size_t* size,
                                       bool keepAscii);
ConvertURLErrorCode ConvertSpecifiedEncodingToURL(std::string_view bytes, HostEncoding encoding,
                                                  char* out, size_t* size);
ConvertURLErrorCode ConvertOSHostToURL(std::string_view bytes, char* out, size_t* size);

// The same into a new terminated block, of the host's or of the plug-in's own; null on failure.
// `size` gets the length, and may be null.
HostBlock<char> PercentEncodeURLCopy(std::string_view bytes, bool minimal = false,
                                     size_t* size = nullptr);
HostBlock<char> PercentDecodeURLCopy(std::string_view url, bool keepAscii, bool strict,
                                     size_t* size = nullptr);
HostBlock<char> ConvertURLToOSHostCopy(std::string_view url, bool keepAscii,
                                       size_t* size = nullptr);
HostBlock<char> ConvertOSHostToURLCopy(std::string_view bytes, size_t* size = nullptr);
std::unique_ptr<char[]> PercentEncodeURLNewCopy(std::string_view bytes, bool minimal = false,
                                                size_t* size = nullptr);
std::unique_ptr<char[]> PercentDecodeURLNewCopy(std::string_view url, bool keepAscii, bool strict,
                                                size_t* size = nullptr);
std::unique_ptr<char[]> ConvertURLToOSHostNewCopy(std::string_view url, bool keepAscii,
                                                  size_t* size = nullptr);
std::unique_ptr<char[]> ConvertOSHostToURLNewCopy(std::string_view bytes, size_t* size = nullptr);

// A URL's characters, as UrlToUnits gives them, in a host text. These and those below may raise.
void QSTextSetSizedURL(QSText text, std::string_view url, bool keepAscii = false);
// Contract only: nothing in Tezra calls it.
void QSTextSetURL(QSText text, const char* url, bool keepAscii = false);
CQSText QSTextFromSizedURL(std::string_view url, bool keepAscii = false);
CQSText QSTextFromURL(const char* url, bool keepAscii = false);

// A text within Latin-1 as unescaped single bytes; any other as UnitsToUrl gives it.
HostBlock<char> QSTextGetURLCopy(QSConstText text);

// The text as UTF-8 escaped with EscapeSet::kUrl; null for null.
// Contract only: nothing in Tezra calls it.
HostBlock<char> QSTextPercentEncodeURL(QSConstText text);

// The same into a string, which an empty text leaves as it is. Answers a failure instead of
// raising.
bool QTZUtilPdUnicodeUrlToPercentEncodedUtf8Url(const CQSText& text, miBasicString<>& url,
                                                TZErrorType& error);
