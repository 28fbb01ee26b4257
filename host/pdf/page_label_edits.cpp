// Carries page labels through deletions, moves, insertions and extractions.
#include "pdf/page_label_edits.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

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

// Numbers past what a PDF integer holds stay at the largest.
long long Plus(long long number, long long offset) {
  return number > std::numeric_limits<long long>::max() - offset
             ? std::numeric_limits<long long>::max()
             : number + offset;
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

// The runs that the last change of a document's pages left, while they are what its tree holds:
// until the labels are written otherwise or an object operation edits the document.
struct KeptRuns {
  std::vector<PageLabelRuns::Run> runs;
  uint64_t objectEdits;
  int32_t pages;
};

}  // namespace

void ForgetLabelRuns(_t_CosDoc& objects) { objects.Keep<std::optional<KeptRuns>>().reset(); }

// The runs of the document's pages `first` to `first + count - 1`, their dictionaries made
// objects of `target`'s.
PageLabelRuns::Runs PageLabelRuns::RunsOf(PDDoc doc, int32_t first, int32_t count, QPDF& target) {
  const LabelRanges& ranges = LabelRangesOf(doc);
  const int32_t end = first + count;
  if (ranges.empty()) return {{QPDFObjectHandle(), 0, count}};
  // Another document's labels may hold objects of their own, such as a prefix's string.
  const bool foreign = &CosDocOf(doc).pdf() != &target;
  Runs runs;
  for (int32_t page = first; page < end;) {
    auto range = ranges.upper_bound(page);
    const int32_t next =
        range == ranges.end() ? end : static_cast<int32_t>(std::min<long long>(range->first, end));
    // Pages before the first range, which a sound file does not have, are numbered afresh.
    if (range == ranges.begin()) {
      runs.push_back({QPDFObjectHandle(), 0, next - page});
    } else {
      --range;
      QPDFObjectHandle dictionary = foreign ? DeepCopy(range->second, target) : range->second;
      runs.push_back({dictionary, Plus(StartOf(dictionary), page - range->first), next - page});
    }
    page = next;
  }
  return runs;
}

PageLabelRuns::PageLabelRuns(PDDoc doc, int32_t pageCount) : doc_(doc) {
  _t_CosDoc& objects = CosDocOf(doc);
  const auto& kept = objects.Keep<std::optional<KeptRuns>>();
  if (kept && kept->objectEdits == objects.objectEdits() && kept->pages == pageCount) {
    runs_ = kept->runs;
  } else {
    runs_ = RunsOf(doc, 0, pageCount, objects.pdf());
  }
  labelled_ = std::ranges::any_of(runs_, &QPDFObjectHandle::isInitialized, &Run::range);
}

size_t PageLabelRuns::SplitAt(int32_t position) {
  int32_t start = 0;
  size_t i = 0;
  for (; i < runs_.size() && start + runs_[i].length <= position; ++i) start += runs_[i].length;
  if (i == runs_.size() || start == position) return i;
  Run& run = runs_[i];
  const int32_t before = position - start;
  Run rest{run.range, Plus(run.number, before), run.length - before};
  run.length = before;
  runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
  return i + 1;
}

void PageLabelRuns::Remove(int32_t first, int32_t last) {
  const size_t from = SplitAt(first);
  const size_t to = SplitAt(last + 1);
  runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(from),
              runs_.begin() + static_cast<std::ptrdiff_t>(to));
}

void PageLabelRuns::Insert(int32_t position, int32_t count, PDDoc source, int32_t sourceFirst) {
  Runs coming = source ? RunsOf(source, sourceFirst, count, CosDocOf(doc_).pdf())
                       : Runs{{QPDFObjectHandle(), 0, count}};
  labelled_ =
      labelled_ || std::ranges::any_of(coming, &QPDFObjectHandle::isInitialized, &Run::range);
  const size_t at = SplitAt(position);
  runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(at), coming.begin(), coming.end());
}

void PageLabelRuns::Move(int32_t from, int32_t to) {
  Run page = runs_[SplitAt(from)];
  SplitAt(from + 1);
  page.length = 1;
  Remove(from, from);
  runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(SplitAt(to)), page);
}

void PageLabelRuns::Write() const {
  if (!labelled_) return;
  _t_CosDoc& objects = CosDocOf(doc_);
  int32_t pages = 0;
  for (const Run& run : runs_) pages += run.length;
  objects.DeferPageLabels([doc = doc_, runs = runs_] { WriteRuns(doc, runs); });
  objects.Keep<std::optional<KeptRuns>>() = KeptRuns{runs_, objects.objectEdits(), pages};
  objects.NoteChange();
}

void PageLabelRuns::WriteRuns(PDDoc doc, const Runs& runs) {
  QPDFObjectHandle decimal = QPDFObjectHandle::newDictionary();
  decimal.replaceKey("/S", QPDFObjectHandle::newName("/D"));
  LabelRanges written;
  std::string lastStyle;
  long long nextNumber = 0;
  int32_t place = 0;
  for (const Run& run : runs) {
    if (run.length <= 0) continue;
    const QPDFObjectHandle& range = run.range.isInitialized() ? run.range : decimal;
    const long long number = run.range.isInitialized() ? run.number : place + 1LL;
    std::string style = StyleOf(range);
    // A run that numbers on from the one before it needs no range of its own.
    if (written.empty() || style != lastStyle || number != nextNumber ||
        number == std::numeric_limits<long long>::max()) {
      written.emplace(place, RangeStartingAt(range, number));
    }
    lastStyle = std::move(style);
    nextNumber = Plus(number, run.length);
    place += run.length;
  }
  SetLabelRanges(doc, written);
}

}  // namespace host
