// Page labels that stay with their pages, wherever a change of the document's pages puts them.
#pragma once

#include <cstdint>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <vector>

#include "pdf/page_labels.h"
#include "tezra/types.h"

namespace host {

// Taken before the pages change and given back after: each page shows the label it had, a range
// that loses pages ends with the last that stays, and pages that come from another document
// bring their labels. A page that had none takes the number of its place, in arabic numerals.
class KeptPageLabels {
 public:
  explicit KeptPageLabels(PDDoc doc);

  // The copies, in order, of the source's pages from `first` on.
  void Bring(PDDoc source, int32_t first, const std::vector<QPDFObjectHandle>& copies);
  // Writes the labels of the document's pages as they now are; touches nothing where neither
  // the document nor what it was brought had labels.
  void Restore();

 private:
  struct Range {
    QPDFObjectHandle dictionary;
    std::string style;  // Its style and prefix, as PDF writes them.
    long long start;    // The number of its first page.
  };
  // A page's label: its range and the number that it has in the range's style.
  struct Label {
    QPDFObjGen page;
    size_t range;
    long long number;
  };

  // The labels of the pages of `doc` from `first` on, as its ranges give them, under `pages`.
  void Add(const LabelRanges& ranges, PDDoc doc, int32_t first,
           const std::vector<QPDFObjectHandle>& pages);

  PDDoc doc_;
  std::vector<Range> ranges_;
  std::vector<Label> labels_;
};

}  // namespace host
