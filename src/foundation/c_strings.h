// Helpers for terminated strings.
//
// A `char` string is a byte string, or marked (FE FF, big-endian units, a zero unit) if it starts
// so; a function of two strings works on units only when both are marked. A `char16_t` string is
// native units. Sizes are in bytes, case is ASCII's, and a cut to fit never splits a character.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <span>

#include "foundation/characters.h"
#include "foundation/memory.h"

// The bytes before the terminator, a mark included.
size_t miStrlen(const char* text);
size_t miUCSStrlen(const void* units);

char* miStrcpy(char* destination, const char* source);
// Contract only: nothing in Tezra calls it.
char* miStrcat(char* destination, const char* source);

// These always terminate the area. miStrncpy of a byte string answers its start, the rest its end.
char* miStrncpy(char* destination, const char* source, size_t size);
char* miWideStrncpy(char* destination, const char* source, size_t size);
char* miStrncpy_Standard(char* destination, const char* source, size_t size);
// `size` is that of the whole area. False when the source had to be cut.
bool miStrncat(char* destination, const char* source, size_t size);

// Answer the size that the whole text has.
[[gnu::format(printf, 3, 4)]] int miSnprintf(char* buffer, size_t size, const char* format, ...);
[[gnu::format(printf, 3, 0)]] int miVsnprintf(char* buffer, size_t size, const char* format,
                                              va_list arguments);

inline constexpr size_t kItoaBufferSize = sizeof "-2147483648";
// Contract only: nothing in Tezra calls it.
char* miItoa(int32_t value, std::span<char, kItoaBufferSize> buffer);
// The leading decimal number, or 0. Saturates.
int32_t miAtoi(const char* text);
// Contract only: nothing in Tezra calls it.
inline int32_t miAtol(const char* text) { return miAtoi(text); }

// Comparisons answer -1, 0 or 1.
int miStrcmp(const char* a, const char* b);
int miStricmp(const char* a, const char* b);
// Despite its name, this too ignores the case of byte strings.
int miStrncmp(const char* a, const char* b, size_t size);
int miStrnicmp(const char* a, const char* b, size_t size);
// Of big-endian units, with or without marks.
int miUCSStrncmp(const char* a, const char* b, size_t size);
// Contract only: nothing in Tezra calls it.
int miUCSStrnicmp(const char* a, const char* b, size_t size);
// Null equals only null, and is empty.
bool miStrEq(const char* a, const char* b);
bool miStrEmpty(const char* text);

// Searches answer null for what is absent.
// Contract only: nothing in Tezra calls it.
const char* miStrchr(const char* text, char16_t character);
const char* miStrrchr(const char* text, char16_t character);
// Contract only: nothing in Tezra calls it.
const char* miStrstr(const char* text, const char* sought);
// In big-endian units.
const char* miUCSStrchr_(const char* units, char16_t character);
const char* miUCSStrstr(const char* units, const char* sought);
const char16_t* miUCSStrstr(const char16_t* units, const char16_t* sought);
// A character beyond 16 bits is found as a surrogate pair.
// Contract only: nothing in Tezra calls it.
const char16_t* miUCSStrchr(const char16_t* units, char32_t character);
const char16_t* miUCSStrrchr(const char16_t* units, char32_t character);
// Occurrences that do not overlap, matched as by miStrncmp.
size_t miCountStr(const char* text, const char* sought);

// Change a byte string in place.
// Contract only: nothing in Tezra calls it.
char* miStrlwr(char* text);
// Contract only: nothing in Tezra calls it.
char* miStrupr(char* text);
// Contract only: nothing in Tezra calls it.
void miTranslate(char* text, char from, char to);
// Resolves each "/./" and "/../" of a path.
void miSubstituteDots(char* path);

// Remove white space in place, at both ends or everywhere; true when text remains. A mark stays,
// except in miUCSStripAll.
// Contract only: nothing in Tezra calls it.
bool miStrip(char* text);
bool miStripAll(char* text);
// Contract only: nothing in Tezra calls it.
bool miUCSStrip(char16_t* units);
bool miUCSStripAll(char16_t* units);

// Copy the source with each occurrence, matched as by miStrncmp, replaced; null removes them. The
// result ends in two zero bytes. Raise kErrorBadParameter when it does not fit.
void miReplaceStr(std::span<char> destination, const char* source, const char* sought,
                  const char* replacement);
// With a marked source, `sought` and `replacement` are big-endian units without marks.
void miReplaceStrEx(std::span<char> destination, const char* source, std::string_view sought,
                    std::string_view replacement);

// Copies what lies between two markers of a byte string, either of which may be empty, into `out`,
// which has room for `maximum` bytes and a terminator. Answers where to go on reading, or null when
// the opening marker is absent.
const char* miSnarf(const char* text, const char* opening, const char* closing, char* out,
                    size_t maximum);

// The comma-separated entry at an index, which moves past it. Double quotes protect commas. A
// backslash protects only a comma, or else any byte, with \n and \r standing for line ends.
HostBlock<char> miSnarfEntry(const char* text, size_t* index, bool escapesCommasOnly);
