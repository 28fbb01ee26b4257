// Taking URLs apart, putting them together and comparing them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class UrlKind : int32_t {
  kOther = 0,
  kHttp = 1,
  kHttps = 2,
  kFtp = 3,
  kFile = 4,
  kRelative = 5,
  kSmb = 6,
};

// The parts point into the URL that was cracked, and keep its case.
struct UrlParts {
  UrlKind kind = UrlKind::kOther;
  std::string_view scheme;
  std::string_view user;
  std::string_view password;
  std::string_view host;  // Never set for a file URL, where a foreign host stays in the path.
  int32_t port = 0;       // The kind's default when the URL names none.
  std::string_view path;
  std::string_view query;     // With its "?".
  std::string_view fragment;  // With its "#".
};

enum class UrlError : int32_t {
  kNone = 0,
  kNullArgument = -2,
  kTooSmall = -3,
  kMalformed = -5,
};

// Leaves the parts empty on failure.
UrlError CrackUrl(const char* url, UrlParts* parts);

// Resolves a URL against a base. `size` holds the buffer's size, and receives the result's length;
// after kTooSmall, the size needed with the terminator. `error` may be null, here and below.
bool CombineUrl(const char* base, const char* relative, char* buffer, size_t* size,
                UrlError* error);

// Lowers the case of scheme and host, drops a default port and resolves "." and "..". The buffer
// and size are as for CombineUrl.
bool CanonicalizeUrl(const char* url, char* buffer, size_t* size, UrlError* error);

// Which parts CompareUrl compares, and how. The host's case never counts.
enum UrlCompareFlag : uint32_t {
  kUrlCompareKind = 0x1,
  kUrlCompareHost = 0x2,
  kUrlComparePort = 0x4,
  kUrlCompareUser = 0x8,
  kUrlComparePassword = 0x10,
  kUrlComparePath = 0x20,
  kUrlCompareQuery = 0x80,
  kUrlIgnoreUserCase = 0x100,
  kUrlIgnorePasswordCase = 0x200,
  kUrlIgnorePathCase = 0x400,
  kUrlIgnoreQueryCase = 0x1000,
  kUrlIgnoreEscapeCase = 0x2000,
};

enum class UrlRelation : int32_t {
  kUnrelated = 0,
  kSame = 1,
  kAbove = 3,  // The second URL lies deeper inside the first one's folder.
  kBelow = 5,  // The first URL lies deeper inside the second one's folder.
  kSameFolder = 7,
  kError = 0x80000,
};

UrlRelation CompareUrl(const char* a, const char* b, uint32_t flags, UrlError* error);
