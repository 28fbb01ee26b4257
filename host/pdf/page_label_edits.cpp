// Carries page labels through deletions, moves, insertions and extractions.
#include "pdf/page_label_edits.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "pdf/document.h"
#include "pdf/objects.h"
#include "pdf/page_labels.h"

namespace host {
namespace {

// What tells a range's labels from another's besides the numbers: its style and prefix.
std::string StyleOf(QPDFObjectHandle range) {
  return range.getKey("/S").unparse() + ' ' + range.getKey("/P").unparse();
}

long long StartOf(QPDFObjectHandle range) {
  QPDFObjectHandle start = range.getKey("/St");
  return start.isInteger() ? start.getIntValue() : 1;
}

// A range that starts with a page of this number, keeping whatever else its dictionary holds.
QPDFObjectHandle RangeStartingAt(QPDFObjectHandle dictionary, long long number) {
  QPDFObjectHandle range = dictionary.shallowCopy();
  if (number == 1) {
    range.removeKey("/St");
  } else {
    range.replaceKey("/St", QPDFObjectHandle::newInteger(number));
  }
  return range;
}

bool ByPage(const auto& a, const auto& b) { return a.page < b.page; }

}  // namespace

// A document without labels costs nothing more, and its pages are not listed for them.
KeptPageLabels::KeptPageLabels(PDDoc doc) : doc_(doc) {
  if (const LabelRanges ranges = LabelRangesOf(doc); !ranges.empty()) {
    Add(ranges, doc, 0, PagesOf(doc));
  }
}

void KeptPageLabels::Bring(PDDoc source, int32_t first,
                           const std::vector<QPDFObjectHandle>& copies) {
  if (const LabelRanges ranges = LabelRangesOf(source); !ranges.empty()) {
    Add(ranges, source, first, copies);
  }
}

void KeptPageLabels::Add(const LabelRanges& ranges, PDDoc doc, int32_t first,
                         const std::vector<QPDFObjectHandle>& pages) {
  QPDF& target = CosDocOf(doc_).pdf();
  // Another document's labels may hold objects of their own, such as a prefix's string.
  const bool foreign = &CosDocOf(doc).pdf() != &target;
  auto next = ranges.begin();
  std::optional<size_t> current;
  long long currentStart = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    const long long index = first + static_cast<long long>(i);
    for (; next != ranges.end() && next->first <= index; ++next) {
      QPDFObjectHandle dictionary = foreign ? DeepCopy(next->second, target) : next->second;
      ranges_.push_back({dictionary, StyleOf(dictionary), StartOf(dictionary)});
      current = ranges_.size() - 1;
      currentStart = next->first;
    }
    // A page before the first range, which a sound file does not have, is numbered afresh.
    if (!current) continue;
    const long long offset = index - currentStart;
    const long long origin = ranges_[*current].start;
    const long long number = origin > std::numeric_limits<long long>::max() - offset
                                 ? std::numeric_limits<long long>::max()
                                 : origin + offset;
    labels_.push_back({pages[i].getObjGen(), *current, number});
  }
}

void KeptPageLabels::Restore() {
  if (ranges_.empty() && LabelRangesOf(doc_).empty()) return;
  std::ranges::stable_sort(labels_, ByPage<Label, Label>);
  QPDFObjectHandle decimal = QPDFObjectHandle::newDictionary();
  decimal.replaceKey("/S", QPDFObjectHandle::newName("/D"));
  ranges_.push_back({decimal, StyleOf(decimal), 1});
  const size_t unlabelled = ranges_.size() - 1;

  LabelRanges written;
  std::optional<Label> last;
  const std::vector<QPDFObjectHandle>& pages = PagesOf(doc_);
  for (size_t i = 0; i < pages.size(); ++i) {
    const Label wanted{pages[i].getObjGen(), 0, 0};
    const auto found = std::ranges::lower_bound(labels_, wanted, ByPage<Label, Label>);
    const Label label = found != labels_.end() && found->page == wanted.page
                            ? *found
                            : Label{wanted.page, unlabelled, static_cast<long long>(i) + 1};
    // A page that continues the range before it needs no range of its own.
    const bool continues = last && ranges_[last->range].style == ranges_[label.range].style &&
                           label.number != std::numeric_limits<long long>::min() &&
                           last->number == label.number - 1;
    if (!continues) {
      written.emplace(static_cast<long long>(i),
                      RangeStartingAt(ranges_[label.range].dictionary, label.number));
    }
    last = label;
  }
  SetLabelRanges(doc_, written);
}

}  // namespace host
