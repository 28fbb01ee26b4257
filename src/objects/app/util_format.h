// The formats of `util.printf` and `util.printx`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tezra/script.h"

// One value to format, converted only when a specification asks for it.
class PrintfArgument {
 public:
  virtual ~PrintfArgument() = default;
  virtual int32_t AsInteger() const = 0;
  virtual double AsNumber() const = 0;
  virtual std::u16string AsString() const = 0;
};

// Formats the values by the specifications of `format`; nullopt when one is malformed or lacks
// a value. Runs in bounded time and space whatever widths and precisions the format asks for.
std::optional<std::u16string> FormatPrintf(std::u16string_view format,
                                           const std::vector<const PrintfArgument*>& values);

// Copies characters of `source` through a mask such as "(999) 999-9999".
std::u16string FormatPrintx(std::u16string_view mask, std::u16string_view source);
