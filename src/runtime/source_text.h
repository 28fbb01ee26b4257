// Writing values as source text, without running any script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tezra/script.h"

// An expression that makes the value anew and does nothing else. It covers primitives other than
// symbols, their wrappers, dates, patterns, errors, functions without their closures, and arrays
// and plain objects of these. Nothing for any other value, for one with an accessor or a cycle, and
// for a text of more than `limit` units.
std::optional<std::u16string> TZValGetSource(TZVal value, size_t limit = SIZE_MAX);

// A string literal, in ASCII.
std::u16string TZQuoteString(std::u16string_view text);

// Whether the name is an ASCII identifier, and so can follow a dot as it is.
bool TZIsPlainName(std::u16string_view name);
