// Value records: one script value, kept alive for native code.
//
// Converting an object runs its script code. When that throws, the conversion gives 0 or null and
// the exception stays pending.
#pragma once

#include <string>
#include <string_view>

#include "tezra/script.h"

// Holds undefined.
TZVal TZValCreate(TZContext context, QSBool temporary);
TZVal TZValCreateInt32(TZContext context, QSBool temporary, int32_t number);
TZVal TZValCreateUns32(TZContext context, QSBool temporary, uint32_t number);
TZVal TZValCreateBoolean(TZContext context, QSBool temporary, QSBool truth);
TZVal TZValCreateDouble(TZContext context, QSBool temporary, double number);
TZVal TZValCreateString(TZContext context, QSBool temporary, const char* text);
TZVal TZValCreateSingleByteUCSString(TZContext context, QSBool temporary, const char* bytes);
TZVal TZValCreateText(TZContext context, QSBool temporary, QSConstText text);
TZVal TZValCreateObject(TZContext context, QSBool temporary, TZObject object);
TZVal TZValCreateVal(TZContext context, QSBool temporary, TZVal source);
// Decodes the URL's escapes of UTF-8, unless `singleByte` asks for a character per byte.
TZVal TZValCreateFromURL(TZContext context, QSBool temporary, const char* url, QSBool singleByte);
void TZValDestroy(TZVal value);

// A null record reads as undefined, 0, false or null.
TZContext TZValGetContext(TZVal value);
// Symbols and big integers count as strings and numbers.
TZValType TZValGetType(TZVal value);
QSBool TZValIsFunction(TZVal value);
// Saturates.
int32_t TZValGetInt32(TZVal value);
// Saturates; a negative number gives its two's complement.
uint32_t TZValGetUns32(TZVal value);
// A Boolean object counts as the value that it wraps.
QSBool TZValGetBool(TZVal value);
double TZValGetDouble(TZVal value);
// A new reference to the object, or to a wrapper of a primitive. Null for null and undefined.
TZObject TZValGetObject(TZVal value, QSBool temporary);

// The value as a string, with every unit. False when the conversion failed.
bool TZValGetUnits(TZVal value, std::u16string& units);
// A new host text.
QSText TZValGetText(TZVal value);

// These answer a terminated host block, which the caller frees unless it is temporary.
char* TZValGetString(TZVal value, QSBool temporary);
// As marked text.
char* TZValGetUCString(TZVal value, QSBool temporary);
// False for a string that begins with the units FE FF or FF FE, which could pass for a mark once
// narrowed; marked text takes such a pair for its own mark and drops it. The units of our own
// members, where such a pair further on is two letters.
bool TZValGetCheckedUnits(TZVal value, bool marked, std::u16string& units);
// These two, for other plug-ins, answer null for a string with the units FE FF or FF FE anywhere;
// marked text takes such a pair at its very start for its own mark and drops it.
char* TZValGetStringValidated(TZVal value, QSBool temporary);
char* TZValGetUCStringValidated(TZVal value, QSBool temporary);
char16_t* TZValGetPlatformUCSString(TZVal value, QSBool temporary);
char16_t* TZValGetStringStream(TZVal value, QSBool temporary, size_t* count);
// Percent-encoded UTF-8. `singleByte`, which may be null, tells whether the string was all Latin-1.
char* TZValGetURL(TZVal value, QSBool temporary, QSBool* singleByte);

// The string setters raise kErrorNoMemory when the engine has no room.
void TZValSetInt32(TZVal value, int32_t number);
void TZValSetUns32(TZVal value, uint32_t number);
void TZValSetBoolean(TZVal value, QSBool truth);
void TZValSetDouble(TZVal value, double number);
void TZValSetUnits(TZVal value, std::u16string_view units);
void TZValSetUtf8(TZVal value, std::string_view text);
// Marked text, of either byte order, or else the host encoding.
void TZValSetString(TZVal value, const char* text);
// A character per byte.
void TZValSetSingleByteUCSString(TZVal value, const char* bytes);
void TZValSetPlatformUCSString(TZVal value, const char16_t* units);
void TZValSetStringStream(TZVal value, const char16_t* units, size_t count);
// A null text or object gives null.
void TZValSetText(TZVal value, QSConstText text);
void TZValSetObject(TZVal value, TZObject object);
void TZValSetUndefined(TZVal value);
void TZValSetNull(TZVal value);
void TZValSetVal(TZVal value, TZVal source);

// A Date, as milliseconds since 1970 UTC. Reading runs no script, and gives NaN for anything but a
// valid Date.
void TZValSetDate(TZVal value, double milliseconds);
double TZValGetDate(TZVal value);
