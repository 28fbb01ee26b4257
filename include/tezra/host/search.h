// The records of the viewer's full-text search and of its indexer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tezra/types.h"

// An index as the search tables name it.
struct IndexRef {
  QSPathName path = nullptr;
  QSFileSys fileSys = nullptr;
  uint32_t reserved = 0;
};
using IndexList = struct _t_IndexList*;

enum IndexFlag : uint32_t {
  kIndexAvailable = 0x1,  // The viewer can search it.
  kIndexSelected = 0x2,   // Searches of the selected indexes include it.
};

enum class SearchScope : uint32_t {
  kActiveDoc = 0,
  kFolder = 1,
  kIndexFile = 2,
  kSelectedIndexes = 3,
};

enum class WordMatching : uint32_t {
  kPhrase = 0,
  kAllWords = 1,
  kAnyWord = 2,
  kBooleanQuery = 3,
};

// SearchOption and SearchPart, as sets of bits.
enum SearchOption : uint32_t {
  kMatchCase = 0x1,
  kStem = 0x2,
  kSoundex = 0x4,
  kProximity = 0x10,
  kRefine = 0x20,
  kMatchWholeWord = 0x40,
  kIgnoreCharacterWidth = 0x80,
  kIgnoreAccents = 0x100,
};
enum SearchPart : uint32_t {
  kSearchText = 0x1,
  kSearchBookmarks = 0x2,
  kSearchMarkup = 0x4,
  kSearchXmp = 0x8,
  kSearchInfo = 0x20,
  kSearchExif = 0x40,
  kSearchObjectMetadata = 0x80,
  kSearchAttachments = 0x100,
};

struct LookupQuery {
  size_t size = sizeof(LookupQuery);
  QSConstText text = nullptr;
  SearchScope scope = SearchScope::kSelectedIndexes;
  WordMatching matching = WordMatching::kBooleanQuery;
  uint32_t options = 0;
  uint32_t parts = kSearchText;
  QSPathName path = nullptr;  // Of the folder or the index file.
  QSFileSys fileSys = nullptr;
  uint16_t maxDocs = 500;
  uint32_t proximityRange = 900;
};

// What HostLookupInner reports of a document in which a search found words.
struct HitWord {
  QSAtom word = kNullAtom;  // As the query spelt it.
  int32_t values[4] = {};   // Its number among the page's words, its length, and its box's left
                            // and top in points.
};

enum class HitOffsetKind : int32_t { kCharacter = 0, kWordV2 = 1, kWordV3 = 2, kWordV4 = 3 };

struct HitDetail {
  int32_t page = 0;  // From 0.
  int32_t count = 0;
  HitOffsetKind offsetKind = HitOffsetKind::kWordV2;
  const HitWord* words = nullptr;  // `count` of them.
};

// Called once for each page with hits, and once without a detail, with `error`, for a document
// that could not be read. `last` marks the search's last report. What is passed lasts for the call.
using SearchHitProc = void (*)(QSPathName path, QSFileSys fileSys, const HitDetail* detail,
                               bool last, bool error, void* clientData);

enum class SearchStatus : int32_t { kDone = 4 };
// Called when the search has ended, after every hit.
using SearchStatusProc = void (*)(SearchStatus status, void* clientData);

// A search through HostLookupInner. It reports to the procedures from the viewer's idle time.
struct FindQuery {
  size_t size = sizeof(FindQuery);
  uint32_t options = 0;  // SearchOption
  uint32_t parts = kSearchText;
  WordMatching matching = WordMatching::kBooleanQuery;
  uint16_t maxDocs = 500;  // Documents with hits.
  SearchHitProc hit = nullptr;
  SearchStatusProc status = nullptr;
  uint32_t proximityRange = 900;
};

// A job of the indexer. Its id is the same for every handle of the job.
struct _t_CatalogJob {
  uint32_t reserved;
  int32_t id;
};
using CatalogJob = _t_CatalogJob*;

enum class JobType : int32_t { kBuild = 1, kRebuild = 2, kPurge = 3 };
enum class JobStatus : int32_t {
  kPending = 1,
  kProcessing = 2,
  kCompleted = 3,
  kCompletedWithErrors = 4,
};

// Called once, when the job has completed; the second argument means nothing.
using IndexBuildDoneProc = void (*)(CatalogJob job, void* unused, void* clientData);
