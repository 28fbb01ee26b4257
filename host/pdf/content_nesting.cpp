// Counts how page content nests its saves, text objects and marked content. Only the operators
// that open and close matter, so the content is scanned for them alone, stepping over strings,
// comments and inline images, rather than parsed into objects.
#include "pdf/content_nesting.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <exception>
#include <string_view>

#include "core/interrupts.h"

namespace host {
namespace {

bool IsWhite(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c) {
  return std::string_view("()<>[]{}/%").find(c) != std::string_view::npos;
}

bool IsRegular(char c) { return !IsWhite(c) && !IsDelimiter(c); }

class Counter {
 public:
  // Each step moves past at least one byte, and what a step reads it never reads again.
  void Scan(std::string_view content) {
    size_t at = 0;
    const size_t end = content.size();
    while (at < end) {
      if (++steps_ % kStepsBetweenStopChecks == 0) RaiseIfStopRequested();
      const char c = content[at];
      if (!IsRegular(c) && c != '%' && c != '(' && c != '<' && c != '/') {
        // White space, and delimiters that stand alone, such as a ')' that closes nothing.
        ++at;
      } else if (c == '%') {
        at = content.find_first_of("\r\n", at);
      } else if (c == '(') {
        at = AfterString(content, at + 1);
      } else if (c == '<') {
        at = at + 1 < end && content[at + 1] == '<' ? at + 2 : content.find('>', at);
      } else if (c == '/') {
        for (++at; at < end && IsRegular(content[at]);) ++at;
      } else {
        const size_t start = at;
        while (at < end && IsRegular(content[at])) ++at;
        const std::string_view word = content.substr(start, at - start);
        if (word == "ID") {
          at = AfterImageData(content, at);
        } else {
          Count(word);
        }
      }
      if (at == std::string_view::npos) break;
    }
  }

  uint64_t steps() const { return steps_; }

  ContentNesting Nesting() const {
    ContentNesting nesting{.unmatchedRestores = unmatchedRestores_};
    if (inText_) nesting.closing += "ET\n";
    for (int64_t i = 0; i < marked_; ++i) nesting.closing += "EMC\n";
    for (int64_t i = 0; i < saves_; ++i) nesting.closing += "Q\n";
    return nesting;
  }

 private:
  // Past the parenthesis that closes a string, whose own parentheses nest unless escaped.
  static size_t AfterString(std::string_view content, size_t at) {
    for (int depth = 1; at < content.size(); ++at) {
      const char c = content[at];
      if (c == '\\') {
        ++at;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        return at + 1;
      }
    }
    return std::string_view::npos;
  }

  // Past the EI that ends an inline image's data: one that stands as a word of its own.
  static size_t AfterImageData(std::string_view content, size_t at) {
    for (at = content.find("EI", at); at != std::string_view::npos;
         at = content.find("EI", at + 1)) {
      const bool before = IsWhite(content[at - 1]);
      const bool after = at + 2 == content.size() || !IsRegular(content[at + 2]);
      if (before && after) return at + 2;
    }
    return at;
  }

  void Count(std::string_view word) {
    if (word == "q") {
      ++saves_;
    } else if (word == "Q") {
      if (saves_ > 0) {
        --saves_;
      } else {
        ++unmatchedRestores_;
      }
    } else if (word == "BT") {
      inText_ = true;
    } else if (word == "ET") {
      inText_ = false;
    } else if (word == "BMC" || word == "BDC") {
      ++marked_;
    } else if (word == "EMC" && marked_ > 0) {
      --marked_;
    }
  }

  static constexpr uint64_t kStepsBetweenStopChecks = 4096;

  uint64_t steps_ = 0;
  int64_t unmatchedRestores_ = 0;
  int64_t saves_ = 0;
  int64_t marked_ = 0;
  bool inText_ = false;
};

}  // namespace

ContentNesting NestingOfContent(std::string_view content, uint64_t* steps) {
  Counter counter;
  counter.Scan(content);
  if (steps) *steps = counter.steps();
  return counter.Nesting();
}

ContentNesting NestingOf(const QPDFObjectHandle& page) {
  Counter counter;
  for (QPDFObjectHandle stream : QPDFPageObjectHelper(page).getPageContents()) {
    RaiseIfStopRequested();
    try {
      const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
      counter.Scan({reinterpret_cast<const char*>(data->getBuffer()), data->getSize()});
    } catch (const std::exception&) {
      // What a reader draws of damaged content ends at the damage too.
      break;
    }
  }
  return counter.Nesting();
}

}  // namespace host
