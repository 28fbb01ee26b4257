// Carries page labels through deletions, moves, insertions and extractions.
#include "pdf/page_label_edits.h"

#include <limits>
#include <optional>

#include "pdf/document.h"
#include "pdf/objects.h"
#include "pdf/page_labels.h"

namespace host {
namespace {

using Labels = std::map<QPDFObjGen, KeptPageLabels::Label>;

// Adds the labels of the pages of `doc` from `first` on, filed under `pages`, in order.
void AddLabels(Labels& labels, PDDoc doc, int32_t first, const std::vector<QPDFObjectHandle>& pages,
               QPDF& target) {
  LabelRanges ranges = LabelRangesOf(doc);
  if (ranges.empty()) return;
  // Another document's labels may hold objects of their own, such as a prefix's string.
  if (&CosDocOf(doc).pdf() != &target) {
    for (auto& [start, range] : ranges) range = DeepCopy(range, target);
  }
  for (size_t i = 0; i < pages.size(); ++i) {
    const long long index = first + static_cast<long long>(i);
    auto range = ranges.upper_bound(index);
    // A page before the first range, which a sound file does not have, is numbered afresh.
    if (range == ranges.begin()) continue;
    --range;
    QPDFObjectHandle start = range->second.getKey("/St");
    const long long offset = index - range->first;
    const long long origin = start.isInteger() ? start.getIntValue() : 1;
    const long long number = origin > std::numeric_limits<long long>::max() - offset
                                 ? std::numeric_limits<long long>::max()
                                 : origin + offset;
    labels.emplace(pages[i].getObjGen(), KeptPageLabels::Label{range->second, number});
  }
}

bool SameStyle(QPDFObjectHandle a, QPDFObjectHandle b) {
  return a.getKey("/S").unparse() == b.getKey("/S").unparse() &&
         a.getKey("/P").unparse() == b.getKey("/P").unparse();
}

// A range that starts with a page of this label, keeping whatever else its dictionary holds.
QPDFObjectHandle RangeStartingAt(const KeptPageLabels::Label& label) {
  QPDFObjectHandle range = QPDFObjectHandle(label.range).shallowCopy();
  if (label.number == 1) {
    range.removeKey("/St");
  } else {
    range.replaceKey("/St", QPDFObjectHandle::newInteger(label.number));
  }
  return range;
}

}  // namespace

KeptPageLabels::KeptPageLabels(PDDoc doc) : doc_(doc) {
  if (!LabelRangesOf(doc).empty()) AddLabels(labels_, doc, 0, PagesOf(doc), CosDocOf(doc).pdf());
}

void KeptPageLabels::Bring(PDDoc source, int32_t first,
                           const std::vector<QPDFObjectHandle>& copies) {
  AddLabels(labels_, source, first, copies, CosDocOf(doc_).pdf());
}

void KeptPageLabels::Restore() const {
  if (labels_.empty() && LabelRangesOf(doc_).empty()) return;
  QPDFObjectHandle decimal = QPDFObjectHandle::newDictionary();
  decimal.replaceKey("/S", QPDFObjectHandle::newName("/D"));
  LabelRanges ranges;
  std::optional<Label> last;
  const std::vector<QPDFObjectHandle>& pages = PagesOf(doc_);
  for (size_t i = 0; i < pages.size(); ++i) {
    const auto found = labels_.find(pages[i].getObjGen());
    const Label label =
        found != labels_.end() ? found->second : Label{decimal, static_cast<long long>(i) + 1};
    // A page that continues the range before it needs no range of its own.
    const bool continues = last && SameStyle(last->range, label.range) &&
                           label.number != std::numeric_limits<long long>::min() &&
                           last->number == label.number - 1;
    if (!continues) ranges.emplace(static_cast<long long>(i), RangeStartingAt(label));
    last = label;
  }
  SetLabelRanges(doc_, ranges);
}

}  // namespace host
