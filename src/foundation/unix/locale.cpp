// Conversions that keep the locale out of byte strings and numbers.
#include "foundation/unix/locale.h"

#include <glib.h>

#include <cstdio>

#include "foundation/memory.h"
#include "tezra/host/shell.h"

namespace {

char* Converted(const char* text, decltype(g_locale_to_utf8) convert) {
  if (!text) return nullptr;
  const Owned<char*, g_free> converted(convert(text, -1, nullptr, nullptr, nullptr));
  return CopyToBlock(converted ? converted.get() : text);
}

}  // namespace

int mdStricmp(const char* first, const char* second) {
  const int order = g_ascii_strcasecmp(first, second);
  return (order > 0) - (order < 0);
}

void mdSwab(const void* source, void* destination, size_t count) {
  const auto* from = static_cast<const char*>(source);
  auto* to = static_cast<char*>(destination);
  for (size_t i = 0; i + 1 < count; i += 2) {
    const char first = from[i];
    to[i] = from[i + 1];
    to[i + 1] = first;
  }
}

double mdAtof(const char* text) { return text ? g_ascii_strtod(text, nullptr) : 0; }

void FloatToCString(char* buffer, size_t size, const char* format, double value) {
  std::string text = Owned<char*, g_free>(g_strdup_printf(format, value)).get();
  const std::string_view separator = HostShell_GetDecimalSeparator();
  if (const size_t at = text.find(separator); at != text.npos)
    text.replace(at, separator.size(), ".");
  std::snprintf(buffer, size, "%s", text.c_str());
}

char* unix_locale_from_utf8(const char* text) { return Converted(text, g_locale_from_utf8); }

char* unix_locale_to_utf8(const char* text) { return Converted(text, g_locale_to_utf8); }
