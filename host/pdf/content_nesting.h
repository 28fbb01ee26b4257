// What a page's content leaves open at its end: saved graphics states, a text object, marked
// content. Whatever is drawn after it must first close them to start from the page's own state.
#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

struct ContentNesting {
  // Restores beyond the saves before them, which would end the states of whatever wraps the
  // content.
  int64_t unmatchedRestores = 0;
  // Operators that close what is open, innermost first, each on a line of its own.
  std::string closing;
};

// Of the page's content streams, read as one. Damaged content counts up to the damage. Both raise
// kErrorCancelled once the run is to stop.
ContentNesting NestingOf(const QPDFObjectHandle& page);

// Of content already read. `steps` receives how many steps the scan took: never more than the
// content has bytes, however it is damaged.
ContentNesting NestingOfContent(std::string_view content, uint64_t* steps = nullptr);

}  // namespace host
