// Opening, saving and closing documents of PDF objects, and making their strings and streams.
#include "hostdata/cos/cos_doc.h"

#include <cstring>

#include "foundation/file.h"
#include "foundation/host_error.h"
#include "foundation/memory.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/data.h"
#include "tezra/host/document.h"
#include "tezra/owned.h"

namespace {

// What save raises for a path it cannot take.
constexpr QSErrorCode kErrorCannotSaveThere = 0x400a0011;

using OwnedDate = Owned<QSDate, HostData_DestroyDate>;

// Tallies revisions as values arrive one by one. `revisionsBefore` follows `revisions` until a
// value near the target turns up and then stands still, so their difference is the number from
// that point on. `previous` starts at the maximum so that the first value cannot count as a
// continuation.
struct RevisionCount {
  int32_t target;
  bool found = false;
  int32_t revisionsBefore = 0;
  int32_t revisions = 0;
  int32_t largest = 0;
  int32_t previous = INT32_MAX;

  void Add(int32_t value) {
    largest = std::max(largest, value);
    // A value above the one before continues the revision that that one began.
    if (value > previous) Count(-1);
    // This has to sit between the two counts. With target 5 and values 9, 2, 5, the 5 continues
    // the revision of 2: the step back lowers both counts to 1, then only `revisions` rises to 2.
    // The answer is 1, so the revision that 2 began is included.
    found = found || (target - 1 <= value && value <= target + 1);
    Count(1);
    previous = value;
  }

  void Count(int32_t step) {
    revisions += step;
    if (!found) revisionsBefore += step;
  }
};

}  // namespace

void CCosDoc::create() {
  if (!document_) document_ = HostObjects_NewDocument();
}

// Close a document held before first, because its handle is overwritten here.
void CCosDoc::open(const CQSPathName& path, const char* header) {
  document_ = HostObjects_OpenDocument(path.get(), header);
}

void CCosDoc::save(const CQSPathName& path, const char* header) {
  if (!document_ || !path.isLocalPath()) RaiseHostError(kErrorCannotSaveThere);
  // The path keeps its old bytes until the new ones are all there.
  const OwnedFile file = OpenFile(path, QSFileMode::kReplace);
  // Closing comes last because an error while writing or committing must leave the document with
  // the caller.
  HostAuxiliary_SaveObjectsDocument(document_, file.get(), header);
  HostUtility_CommitFile(file.get());
  close();
}

void CCosDoc::close() {
  // The handle is cleared before the host is called, so a second close does nothing. Copies of
  // this object still hold the old handle and must not use it afterwards.
  if (document_) HostObjects_CloseDocument(std::exchange(document_, nullptr));
}

PDDoc CCosDoc::getPDDoc() const {
  return OrOnHostError<PDDoc>(nullptr, [&] { return HostDocument_DocFromCosDocument(document_); });
}

CCosString CCosDoc::newString(const char* bytes, bool indirect) const {
  return newString(bytes, std::strlen(bytes), indirect);
}

CCosString CCosDoc::newString(QSConstText text, bool indirect) const {
  if (!text) return newString("", 0, indirect);
  size_t size = 0;
  // The size travels with the bytes because UTF-16 text may contain zeros, at which a plain C
  // string would end.
  const HostBlock<char> bytes(HostData_GetPDFTextCopy(text, &size));
  return newString(bytes.get(), size, indirect);
}

CCosString CCosDoc::newString(const CTZStr& str, bool indirect) const {
  if (!str) return newString("", 0, indirect);
  // The encoding is changed on a copy, so the caller's record keeps its own.
  const CTZStr converted(TZStrSetEncoding(TZStrCopyImpl(str.get()), TZEncoding::kDetect));
  return newString(TZStrGetBytes(converted.get()), TZStrGetLen(converted.get()), indirect);
}

CCosString CCosDoc::newDateString(QSDate date, bool indirect) const {
  // Declared outside the branch so that a date made here lives until it has been formatted below.
  OwnedDate now;
  if (!date) {
    if (CatchHostError([&] { now.reset(HostData_NewDate()); }) != kNoError || !now) return {};
    HostData_SetDateToLocalNow(now.get());
    date = now.get();
  }
  const HostBlock<char> text(HostData_DateToString(date, QSDateFormat::kPdf));
  return newString(text.get(), indirect);
}

CCosStream CCosDoc::newStream(const CQSStm& source, const CCosDict& attributes,
                              CosStreamForm form) const {
  return HostObjects_NewStream(document_, source.get(), form, attributes);
}

int32_t CCosDoc::countRevs(int32_t target, int32_t* count, int32_t* largest) const {
  if (!document_) return -1;
  RevisionCount state{.target = target};
  HostObjects_EnumRevisionValues(
      document_,
      [](int32_t value, void* data) {
        static_cast<RevisionCount*>(data)->Add(value);
        return true;
      },
      &state);
  // Both results are written before the target is looked at, so they are filled in even when the
  // answer is -1 for a target not found.
  if (count) *count = state.revisions;
  if (largest) *largest = state.largest;
  if (target < 1) return state.revisions;
  return state.found ? state.revisions - state.revisionsBefore : -1;
}
