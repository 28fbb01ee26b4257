// The URL functions as other plug-ins call them: C records and codes over the ones we use.
#include <algorithm>
#include <cstdint>
#include <new>

#include "foundation/url.h"
#include "tezra/urls.h"

namespace {

// Offers the C++ URL functions through a C interface of plain records, integer codes and
// caller-owned buffers. Cracking turns string views into pairs of pointer and length, where an
// empty part becomes a null pointer with length zero. The two functions that fill a buffer share
// one wrapper, which converts the size both ways and reports the outcome. Error pointers may be
// null, and running out of memory in the wrapper or in a comparison becomes a code instead of an
// exception.
void Describe(std::string_view part, int32_t& length, const char*& pointer) {
  length = static_cast<int32_t>(part.size());
  pointer = part.empty() ? nullptr : part.data();
}

void Store(UrlError outcome, int32_t* error) {
  if (error) *error = static_cast<int32_t>(outcome);
}

// Runs a function that fills a buffer of `*size` bytes, and answers whether it succeeded.
template <class Fill>
QSBool FillBuffer(uint32_t* size, int32_t* error, Fill fill) try {
  // A null size is passed on as null, so the filling function can tell it from a size of zero.
  size_t wide = size ? *size : 0;
  UrlError outcome = UrlError::kNone;
  const bool filled = fill(size ? &wide : nullptr, &outcome);
  // Saturates instead of wrapping: a size of 4294967301 would otherwise be reported as 5.
  if (size) *size = static_cast<uint32_t>(std::min<size_t>(wide, UINT32_MAX));
  Store(outcome, error);
  return filled;
} catch (const std::bad_alloc&) {
  // The exception skips the write to the size, which keeps the caller's value.
  if (error) *error = kUrlOutOfMemory;
  return false;
}

}  // namespace

int32_t miCrackUrl(const char* url, miUrlPartsRec* parts) {
  UrlParts cracked;
  const UrlError outcome = CrackUrl(url, &cracked);
  // Without a record the call still answers the code, so it can serve as a plain check of a URL.
  if (!parts) return static_cast<int32_t>(outcome);
  *parts = {.kind = static_cast<int32_t>(cracked.kind), .port = cracked.port};
  // The record gets pointers and no copies of the bytes, so it must not outlive the text they
  // point into.
  Describe(cracked.scheme, parts->schemeLength, parts->scheme);
  Describe(cracked.user, parts->userLength, parts->user);
  Describe(cracked.password, parts->passwordLength, parts->password);
  Describe(cracked.host, parts->hostLength, parts->host);
  Describe(cracked.path, parts->pathLength, parts->path);
  Describe(cracked.query, parts->queryLength, parts->query);
  Describe(cracked.fragment, parts->fragmentLength, parts->fragment);
  // An empty URL is a relative one whose path is the string itself.
  if (outcome == UrlError::kNone && !*url) parts->path = url;
  return static_cast<int32_t>(outcome);
}

QSBool miCombineUrl(const char* base, const char* relative, char* buffer, uint32_t* size,
                    int32_t* error) {
  return FillBuffer(size, error, [&](size_t* wide, UrlError* outcome) {
    return CombineUrl(base, relative, buffer, wide, outcome);
  });
}

QSBool miCanonicalizeUrl(const char* url, char* buffer, uint32_t* size, int32_t* error) {
  return FillBuffer(size, error, [&](size_t* wide, UrlError* outcome) {
    return CanonicalizeUrl(url, buffer, wide, outcome);
  });
}

int32_t miCompareUrl(const char* a, const char* b, uint32_t flags, int32_t* error) try {
  UrlError outcome = UrlError::kNone;
  const UrlRelation relation = CompareUrl(a, b, flags, &outcome);
  Store(outcome, error);
  return static_cast<int32_t>(relation);
} catch (const std::bad_alloc&) {
  if (error) *error = kUrlOutOfMemory;
  return static_cast<int32_t>(UrlRelation::kError);
}
