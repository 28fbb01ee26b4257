// Script strings to and from URLs.
#include <algorithm>

#include "foundation/host_error.h"
#include "foundation/percent_encoding.h"
#include "runtime/value.h"
#include "tezra/errors.h"

// Builds the result of either direction in an owned value record, which is freed on return unless
// it is itself the result.
TZVal TZValCreateFromURL(TZContext context, QSBool temporary, const char* url, QSBool singleByte) {
  if (singleByte > 0 || !url) return TZValCreateSingleByteUCSString(context, temporary, url);
  Owned<TZVal, TZValDestroy> value(TZValCreate(context, temporary));
  TZValSetUnits(value.get(), UrlToUnits(url, /*keepAscii=*/true));
  return value.release();
}

char* TZValGetURL(TZVal value, QSBool temporary, QSBool* singleByte) {
  std::u16string units;
  if (!TZValGetUnits(value, units)) RaiseHostError(kErrorGeneral);
  // Only the units before the first zero are judged and encoded. With no zero, find gives npos and
  // the whole string is taken.
  const std::u16string_view beforeZero = std::u16string_view(units).substr(0, units.find(u'\0'));
  if (singleByte) {
    *singleByte = std::ranges::all_of(beforeZero, [](char16_t unit) { return unit <= 0xFF; });
  }
  const Owned<TZVal, TZValDestroy> url(
      TZValCreateString(TZValGetContext(value), kLasting, UnitsToUrl(beforeZero).c_str()));
  // The answer is a block of its own, so the record can go when this returns.
  return TZValGetString(url.get(), temporary);
}
