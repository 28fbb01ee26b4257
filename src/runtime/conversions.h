// Host data as script values and back: rectangles, colours, times and typed texts.
//
// What is made is temporary. An exception thrown by a value's own code stays pending. Other
// plug-ins bind to these by name.
#pragma once

#include <string_view>

#include "tezra/script.h"

extern "C" {

// [left, top, right, bottom], in single precision.
TEZRA_EXPORT TZObject QTZObjectFromFixedRect(TZContext context, const QSFixedRect* rect);
// On failure the sides read so far stay written.
TEZRA_EXPORT QSBool QTZValueToFixedRect(TZContext context, TZVal value, QSFixedRect* rect);

// "G", "RGB" or "CMYK"; any other name means transparent.
// Contract only: nothing in Tezra calls it.
TEZRA_EXPORT void QTZUtilInitPDColorValue(PDColorSpace* space, const char* name);
// An array of the space's name and the components, or ["T"]. Null for an unknown space.
TEZRA_EXPORT TZObject QTZUtilNewColor(TZContext context, const PDColorValueRec* color);
// Clamps the components to 0..1. Fails, with a transparent colour, for anything but an array.
TEZRA_EXPORT QSBool QTZUtilUnloadColor(TZContext context, TZVal value, PDColorValue color);

// A record that names no day gives an invalid Date.
TEZRA_EXPORT void TZValSetTime(TZVal value, const QSTimeRec* time);
// The local time. Fails for anything but a valid Date whose year a record can hold.
TEZRA_EXPORT QSBool TZValGetTime(TZVal value, QSTimeRec* time);

// What a text looks like, after any white space. "1.0" is an integer; a date has the PDF form.
enum class TZTextType : int32_t { kPlain, kInteger, kFraction, kDate, kBoolean };
TEZRA_EXPORT TZTextType QTZUtilGetValueType(const char* text);
// For marked text, which may have the digits of other scripts but no point after the last digit.
TEZRA_EXPORT TZTextType QTZUtilGetValueTypeUCS(const char* text);

// The value that the text looks like; undefined for a date that does not parse.
TEZRA_EXPORT TZVal QTZUtilStringToValue(TZContext context, const char* text);
// For marked text of `size` bytes, the mark included.
TEZRA_EXPORT TZVal QTZUtilStringToValueUCS(TZContext context, const char* text, size_t size);

}  // extern "C"

// The same for 8-bit text of known length, which is never taken for marked text.
TZTextType ValueTypeOfBytes(std::string_view text);
TZVal ValueOfBytes(TZContext context, std::string_view text);
