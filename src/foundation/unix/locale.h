// Byte strings and numbers where the locale would otherwise have a say.
#pragma once

#include <cstddef>

// -1, 0 or 1, ignoring the case of ASCII letters.
int mdStricmp(const char* first, const char* second);

// Copies whole pairs of bytes, each swapped. Source and destination may be the same.
void mdSwab(const void* source, void* destination, size_t count);

// Reading and writing numbers with "." as the decimal point, whatever the locale's.
double mdAtof(const char* text);
void FloatToCString(char* buffer, size_t size, const char* format, double value);

// A new host block with the text converted, or else as it was; null for null.
char* unix_locale_from_utf8(const char* text);
char* unix_locale_to_utf8(const char* text);
