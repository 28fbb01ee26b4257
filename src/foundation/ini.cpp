// Typed values in the host's string preferences.
#include "foundation/ini.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/c_strings.h"
#include "foundation/memory.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"
#include "tezra/numbers.h"

// Stores typed values as short texts in the host's string preferences and reads them back. A
// handle holds nothing but its own copy of the section name, so callers make one, set the section,
// print or scan, and delete it; the string, integer and URL helpers do this within one call.
// Printing joins the items into one value, and scanning walks the format over a copy of the stored
// text. Strings marked FE FF become hex digits when stored and bytes again when read.
struct Ini {
  char* section;
};

namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kValueSize = 256;
// The two mark bytes and 63 units of four digits make 254 characters, which still fits a value of
// 255.
constexpr size_t kMaxUnits = 63;
constexpr char kHexDigits[] = "0123456789abcdef";

// The key "Home" with index 3 gives "Home3". The cut falls on the end of the name, so a numbered
// key needs to stay within 26 bytes to leave room for five digits; with a longer one, different
// indexes can share a name.
std::string KeyName(const char* key, uint16_t index) {
  char name[kKeySize];
  if (index == kIniNoIndex) {
    miSnprintf(name, sizeof name, "%s", key);
  } else {
    miSnprintf(name, sizeof name, "%s%d", key, index);
  }
  return name;
}

bool IsMarked(const char* text) {
  return static_cast<unsigned char>(text[0]) == 0xFE && static_cast<unsigned char>(text[1]) == 0xFF;
}

// A marked string takes the whole value: FE FF, then four hex digits a unit.
void PutMarked(std::string& value, const char* text) {
  const auto* units = reinterpret_cast<const unsigned char*>(text + 2);
  // Only a unit with both bytes zero ends the text: the letter A is 00 41, with one zero byte, and
  // becomes "0041".
  size_t count = 0;
  while (units[2 * count] || units[2 * count + 1]) ++count;
  if (count > kMaxUnits) count = kMaxUnits - 1;
  value.assign("\xFE\xFF");
  for (size_t index = 0; index < 2 * count; ++index) {
    value += kHexDigits[units[index] >> 4];
    value += kHexDigits[units[index] & 0xF];
  }
}

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return 0;
}

void ReadMarked(const char* value, char* buffer, size_t size) {
  if (size <= 3) return;
  buffer[0] = '\xFE';
  buffer[1] = '\xFF';
  size_t written = 2;
  const char* digits = value + 2;
  // A unit takes two bytes and the terminator two more, hence the 4. With a size of 6, one unit
  // goes to positions 2 and 3 and the zeros to 4 and 5. Fewer than four digits at the end are
  // dropped.
  while (digits[0] && digits[1] && digits[2] && digits[3] && size - written >= 4) {
    buffer[written++] = static_cast<char>(HexValue(digits[0]) << 4 | HexValue(digits[1]));
    buffer[written++] = static_cast<char>(HexValue(digits[2]) << 4 | HexValue(digits[3]));
    digits += 4;
  }
  buffer[written] = buffer[written + 1] = 0;
}

bool IsSeparator(char byte) { return byte == ' ' || byte == ','; }

}  // namespace

Ini* Ini_New() {
  auto* ini = static_cast<Ini*>(QSSureCalloc(1, sizeof(Ini)));
  ini->section = miCopyStrImpl("Tezra");
  return ini;
}

void Ini_Delete(Ini* ini) {
  if (!ini) return;
  QSIfNotNullFree(ini->section);
  QSIfNotNullFree(ini);
}

void Ini_SetSection(Ini* ini, const char* section) {
  if (miStrEq(ini->section, section)) return;
  // Copied before the old name is freed, since the argument may point into that name.
  char* copy = miCopyStrImpl(section);
  QSIfNotNullFree(ini->section);
  ini->section = copy;
}

int Ini_Printf(Ini* ini, const char* key, uint16_t index, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string value;
  for (const char* letter = format; *letter; ++letter) {
    if (letter != format) value += ' ';
    char item[130] = "";
    switch (*letter) {
      case 'b':
        value += va_arg(arguments, int) ? "Y" : "N";
        break;
      case 'd':
        miSnprintf(item, 16, "%d", va_arg(arguments, int));
        value += item;
        break;
      case 'l':
        miSnprintf(item, 16, "%d", va_arg(arguments, int32_t));
        value += item;
        break;
      case 's': {
        const char* text = va_arg(arguments, const char*);
        if (!text) break;
        if (IsMarked(text)) {
          PutMarked(value, text);
        } else {
          value += text;
        }
        break;
      }
      case 'x':
        HostUtility_FixedToCString(va_arg(arguments, QSFixed), item, sizeof item, 9);
        value += item;
        break;
      // Takes no argument, so passing one for such a letter would shift those that follow it.
      default:
        break;
    }
  }
  va_end(arguments);
  if (value.size() >= kValueSize) value.resize(kValueSize - 1);
  HostShell_SetPrefString(ini->section, KeyName(key, index).c_str(), value.c_str());
  return 1;
}

int Ini_Scanf(Ini* ini, const char* key, uint16_t index, const char* format, ...) {
  const HostBlock<char> stored(
      HostApplication_GetPrefString(ini->section, KeyName(key, index).c_str()));
  if (!stored || !stored.get()[0]) return 0;
  char value[kValueSize];
  miStrncpy_Standard(value, stored.get(), sizeof value);

  va_list arguments;
  va_start(arguments, format);
  const char* at = value;
  // Stops when the text runs out, so arguments past the last stored item keep what they held
  // although the result is still 1. Callers that need defaults must set them first.
  for (const char* letter = format; *letter && *at; ++letter) {
    switch (*letter) {
      case 'b':
        *va_arg(arguments, uint16_t*) = *at == 'Y';
        break;
      case 'd':
        *va_arg(arguments, uint16_t*) = static_cast<uint16_t>(std::atoi(at));
        break;
      case 'l':
        *va_arg(arguments, uint32_t*) = static_cast<uint32_t>(std::atol(at));
        break;
      case 'f':
        *va_arg(arguments, float*) = static_cast<float>(std::atof(at));
        break;
      case 'x':
        *va_arg(arguments, QSFixed*) = DoubleToFixed(static_cast<float>(std::atof(at)));
        break;
      // Takes the rest of the value, spaces included, and returns, so it has to be the last letter
      // of the format.
      case 's': {
        char* buffer = va_arg(arguments, char*);
        const auto size = static_cast<uint16_t>(va_arg(arguments, int));
        if (IsMarked(at)) {
          ReadMarked(at, buffer, size);
        } else if (size) {
          miStrncpy_Standard(buffer, at, size);
        }
        va_end(arguments);
        return 1;
      }
      default:
        continue;
    }
    while (*at && !IsSeparator(*at)) ++at;
    while (IsSeparator(*at)) ++at;
  }
  va_end(arguments);
  return 1;
}

// Null is stored as an empty value, which scanning treats as missing, so a later read gives its
// fallback.
int16_t Ini_SaveString(const char* section, const char* key, const char* value) {
  Ini* ini = Ini_New();
  Ini_SetSection(ini, section);
  const int result = Ini_Printf(ini, key, kIniNoIndex, "s", value ? value : "");
  Ini_Delete(ini);
  return static_cast<int16_t>(result);
}

int32_t Ini_ReadString(const char* section, const char* key, const char* fallback, char* buffer,
                       int32_t size) {
  if (!buffer || static_cast<int16_t>(size) <= 0) return 0;
  Ini* ini = Ini_New();
  Ini_SetSection(ini, section);
  const int read = Ini_Scanf(ini, key, kIniNoIndex, "s", buffer, size);
  Ini_Delete(ini);
  if (!read) miStrncpy(buffer, fallback ? fallback : "", static_cast<size_t>(size));
  return static_cast<int32_t>(miStrlen(buffer));
}

int32_t Ini_ReadInt(const char* section, const char* key, int32_t fallback) {
  Ini* ini = Ini_New();
  Ini_SetSection(ini, section);
  uint32_t value = 0;
  const int read = Ini_Scanf(ini, key, kIniNoIndex, "l", &value);
  Ini_Delete(ini);
  // A negative number survives the unsigned variable: "-5" is held as 4294967291 and converts back
  // to -5.
  return read ? static_cast<int32_t>(value) : fallback;
}

int16_t Ini_SaveInt(const char* section, const char* key, int32_t value) {
  char text[16];
  miSnprintf(text, sizeof text, "%d", value);
  return Ini_SaveString(section, key, text);
}

// An entry's position in the array is its number in the key, so a skipped null leaves whatever was
// stored under that number.
void Ini_SaveURL(const char* key, const char* const* values, uint16_t count) {
  Ini* ini = Ini_New();
  Ini_SetSection(ini, "URL");
  for (uint16_t index = 0; index < count; ++index) {
    if (values[index]) Ini_Printf(ini, key, index, "s", values[index]);
  }
  Ini_Delete(ini);
}

// Each buffer must hold `size` bytes and have its default in place, since a missing value leaves
// it as it was.
void Ini_RestoreURL(const char* key, char** buffers, uint16_t count, uint16_t size) {
  Ini* ini = Ini_New();
  Ini_SetSection(ini, "URL");
  for (uint16_t index = 0; index < count; ++index) {
    if (buffers[index]) Ini_Scanf(ini, key, index, "s", buffers[index], size);
  }
  Ini_Delete(ini);
}
