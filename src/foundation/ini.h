// Typed values kept as text in the host's string preferences, written and read back from a format
// of item letters, much like a pair of print and scan functions.
//
//   b  a boolean as "Y" or "N"           (reads into uint16_t*)
//   d  an int                            (reads into uint16_t*)
//   l  a 32-bit integer                  (reads into uint32_t*)
//   s  a string; a marked one is kept as FE FF and four hex digits a unit, and fills the value
//                                        (reads the rest of the value into char*, and a uint16_t
//                                        size)
//   x  a 16.16 fixed number              (reads into QSFixed*)
//   f  nothing is written                (reads into float*)
//
// Items are separated by a space; on reading, by any run of spaces and commas.
#pragma once

#include <cstdint>

struct Ini;

// Only for the values of settings that are stored as numbered lists.
inline constexpr uint16_t kIniNoIndex = 0xFFFF;

// A handle starts in the section "Tezra".
Ini* Ini_New();
void Ini_Delete(Ini* ini);
void Ini_SetSection(Ini* ini, const char* section);
// The key is cut to 31 bytes, with the index (unless kIniNoIndex) appended, and the value to 255.
int Ini_Printf(Ini* ini, const char* key, uint16_t index, const char* format, ...);
// 0 when the value is missing or empty; the arguments are then left as they were.
int Ini_Scanf(Ini* ini, const char* key, uint16_t index, const char* format, ...);

int16_t Ini_SaveString(const char* section, const char* key, const char* value);
// The buffer's length; the fallback (or nothing) when no value was read.
int32_t Ini_ReadString(const char* section, const char* key, const char* fallback, char* buffer,
                       int32_t size);
int32_t Ini_ReadInt(const char* section, const char* key, int32_t fallback);
int16_t Ini_SaveInt(const char* section, const char* key, int32_t value);
// Numbered keys of the section "URL"; null entries are skipped.
void Ini_SaveURL(const char* key, const char* const* values, uint16_t count);
void Ini_RestoreURL(const char* key, char** buffers, uint16_t count, uint16_t size);
