// The line on which the viewer records a request that it does not carry out, field by field.
//
//   Report(RequestLine("Print document.pdf").Add("copies", 2).Add("printer", "Office").Done());
//   -> Print document.pdf: copies=2 printer="Office" (recorded, not carried out)
#pragma once

#include <glib.h>

#include <algorithm>
#include <concepts>
#include <string>
#include <string_view>

namespace host {

class RequestLine {
 public:
  explicit RequestLine(std::string_view what) : text_(what) { text_ += ':'; }

  // Flags as 0 or 1, numbers in decimal, texts quoted.
  template <class T>
  RequestLine& Add(std::string_view name, const T& value) {
    Start(name);
    if constexpr (std::same_as<T, bool>) {
      text_ += value ? '1' : '0';
    } else if constexpr (std::floating_point<T>) {
      char number[G_ASCII_DTOSTR_BUF_SIZE];
      text_ += g_ascii_formatd(number, sizeof number, "%g", value);
    } else if constexpr (std::integral<T>) {
      text_ += std::to_string(value);
    } else {
      text_ += '"';
      text_ += value;
      text_ += '"';
    }
    return *this;
  }
  RequestLine& AddHex(std::string_view name, uint32_t value) {
    char number[16];
    g_snprintf(number, sizeof number, "0x%x", value);
    Start(name);
    text_ += number;
    return *this;
  }
  // A value that is already text, such as a list.
  RequestLine& AddRaw(std::string_view name, std::string_view value) {
    Start(name);
    text_ += value;
    return *this;
  }

  // What follows the colon, without its first blank.
  std::string Fields() const { return text_.substr(std::min(text_.find(':') + 2, text_.size())); }

  std::string Done(std::string_view outcome = "not carried out") const {
    return text_ + " (recorded, " + std::string(outcome) + ")";
  }

 private:
  void Start(std::string_view name) {
    text_ += ' ';
    text_ += name;
    text_ += '=';
  }

  std::string text_;
};

}  // namespace host
