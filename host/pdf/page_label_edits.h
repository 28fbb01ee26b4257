// Page labels that stay with their pages, wherever a change of the document's pages puts them.
#pragma once

#include <cstdint>
#include <qpdf/QPDFObjectHandle.hh>
#include <vector>

#include "tezra/types.h"

namespace host {

// The labels of a document's pages as runs of pages that number on from one another, taken before
// its pages change and written back after. Each change works on the runs alone, so that it costs
// what its own pages cost, however many pages the document has: the runs are kept from one change
// to the next, and the labels' tree is written only once something reads it, reads objects by
// handle, or writes the document. Pages that leave take their labels along, pages that come in
// bring theirs, and a page that has none, such as a new one, takes the number of its place in
// arabic numerals.
class PageLabelRuns {
 public:
  PageLabelRuns(PDDoc doc, int32_t pageCount);

  // Pages `first` to `last` leave.
  void Remove(int32_t first, int32_t last);
  // `count` pages come in before page `position`: the copies of the source's pages from
  // `sourceFirst` on, with their labels, or new pages where there is no source.
  void Insert(int32_t position, int32_t count, PDDoc source = nullptr, int32_t sourceFirst = 0);
  // The page at `from` moves to `to`, counted among the pages as they are after it.
  void Move(int32_t from, int32_t to);
  // Touches nothing where neither the document nor what came into it had labels.
  void Write() const;

  struct Run {
    QPDFObjectHandle range;  // Its range's dictionary; null where the pages are numbered by place.
    long long number;        // The number of its first page in the range's style.
    int32_t length;
  };
  using Runs = std::vector<Run>;

 private:
  static Runs RunsOf(PDDoc doc, int32_t first, int32_t count, QPDF& target);
  static void WriteRuns(PDDoc doc, const Runs& runs);
  // Splits the run that holds page `position`, and answers the index of the run that starts there.
  size_t SplitAt(int32_t position);

  PDDoc doc_;
  Runs runs_;
  bool labelled_ = false;
};

// Drops what a change of pages kept of the document's labels, once they are written otherwise.
void ForgetLabelRuns(_t_CosDoc& objects);

}  // namespace host
