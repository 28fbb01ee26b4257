// Writes lines to standard error.
#include "core/report.h"

#include <cstdio>

#include "tezra/unicode.h"

namespace host {

void Report(std::string_view text) {
  std::string line;
  while (!text.empty()) {
    char32_t character = TakeCharacter(text).value_or(kReplacementCharacter);
    if (character == '\r' && text.starts_with('\n')) continue;
    if (character == '\r') character = '\n';
    const bool control = character < ' ' || (character >= 0x7F && character < 0xA0);
    const bool harmless = !control || character == '\n' || character == '\t';
    AppendCharacter(line, harmless ? character : kReplacementCharacter);
  }
  std::fflush(stdout);  // Both streams may be one terminal or file.
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace host
