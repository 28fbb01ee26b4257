// The global object `search`: the options of the viewer's full-text search, its list of indexes,
// and searches, whose results the viewer shows.
#include "objects/search/search.h"

#include "foundation/extension.h"
#include "foundation/file.h"
#include "foundation/host_error.h"
#include "foundation/path_name.h"
#include "objects/search/index.h"
#include "plugin/security/path_safety.h"
#include "runtime/members.h"
#include "runtime/script.h"
#include "tezra/host/application.h"
#include "tezra/host/capability.h"
#include "tezra/host/document.h"
#include "tezra/host/lookup.h"
#include "tezra/host/lookup_inner.h"
#include "tezra/host/shell.h"
#include "tezra/host/utility.h"

namespace {

// Holds the options of full-text search for one script context and turns them, with a script's
// arguments, into host queries. The properties read and write a SearchData stored on the `search`
// object; Query hands it to the viewer, which shows the results, while DumpHits collects the hits
// through callbacks and writes them to a file. Methods that manage the list of indexes work
// directly on the host's list and return index objects. Setup fetches the host tables first, since
// what the object offers depends on which of them exist.
constexpr char kSearchKey[] = "SearchData";

// The position of a name is the numeric value of its WordMatching, in both directions; reordering
// either side alone would change what scripts get.
constexpr const char* kWordMatchings[] = {"MatchPhrase", "MatchAllWords", "MatchAnyWord",
                                          "BooleanQuery"};

// The options of one context's `search`.
struct SearchData {
  // These defaults are repeated where the getters answer without data: 500 and 900 as template
  // arguments in kSearchMembers, and the boolean query in GetWordMatching. Change them together.
  WordMatching matching = WordMatching::kBooleanQuery;
  uint32_t options = 0;
  uint32_t parts = kSearchText;
  uint16_t maxDocs = 500;
  uint16_t proximityRange = 900;
};

// May give null, which the getters answer with a default; setters and methods go through
// RequireData and raise a general error instead.
SearchData* DataOf(const Call& call) { return GetPrivate<SearchData*>(call.self(), kSearchKey); }

SearchData& RequireData(const Call& call) {
  SearchData* data = DataOf(call);
  if (!data) throw ScriptError::General();
  return *data;
}

// What every method and the list of indexes start with.
SearchData& Begin(Call& call) {
  // Sets null as the answer up front, so a method that returns early, such as RemoveIndex for an
  // object without a path, or ReturnIndex without a reference, answers null and not undefined.
  call.Return(nullptr);
  SearchData& data = RequireData(call);
  if (!gHostLookupHFT) throw ScriptError::NotSupportedHFT("Search");
  return data;
}

// The document comes from the `this` of the running script, not from call.self(), which is the
// `search` object. It is null when there is no such object or it carries no document.
PDDoc CallingDocument() {
  const TZObject self = TZExecGetThis();
  return self ? GetPrivate<PDDoc>(self, kPDDocKey) : nullptr;
}

// One getter serves both flag words: kFlags picks the field, options or parts, and kBit the flag
// in it. Without data the flag reads as off, even docText, which is on in a new SearchData.
template <uint32_t SearchData::*kFlags, uint32_t kBit>
bool GetFlag(Call& call) {
  const SearchData* data = DataOf(call);
  return data && (data->*kFlags & kBit) != 0;
}

template <uint32_t SearchData::*kFlags, uint32_t kBit>
void SetFlag(Call& call, bool on) {
  SearchData& data = RequireData(call);
  // Only kBit changes. With flags 0b101 and bit 0b100, turning it off leaves 0b001, and turning it
  // on again gives 0b101.
  data.*kFlags = on ? data.*kFlags | kBit : data.*kFlags & ~kBit;
}

template <uint32_t kBit>
constexpr Member Option(const char* name) {
  return Property<GetFlag<&SearchData::options, kBit>, SetFlag<&SearchData::options, kBit>>(name);
}

template <uint32_t kBit>
constexpr Member Part(const char* name) {
  return Property<GetFlag<&SearchData::parts, kBit>, SetFlag<&SearchData::parts, kBit>>(name);
}

// Sounds-like matching can be asked for, but the viewer's search has none.
bool GetNever(Call&) { return false; }
// Assigning to `thesaurus` is accepted and dropped. `soundex` differs: its setter does store the
// bit, which then travels to the host with the other options, though it still reads as false.
void SetNothing(Call&, bool) {}

template <uint16_t SearchData::*kField, uint16_t kDefault>
int32_t GetCount(Call& call) {
  const SearchData* data = DataOf(call);
  return data ? data->*kField : kDefault;
}

// Only a positive number is taken, and no more than the viewer can count.
template <uint16_t SearchData::*kField>
void SetCount(Call& call, int32_t count) {
  SearchData& data = RequireData(call);
  // The cap comes before the narrowing cast, which would otherwise wrap: 70000 is stored as 65535,
  // not 4464. Zero and negative numbers leave the old value without an error.
  if (count > 0) data.*kField = static_cast<uint16_t>(std::min(count, 0xFFFF));
}

std::string GetWordMatching(Call& call) {
  const SearchData* data = DataOf(call);
  return kWordMatchings[static_cast<size_t>(data ? data->matching : WordMatching::kBooleanQuery)];
}

void SetWordMatching(Call& call, const std::string& name) {
  SearchData& data = RequireData(call);
  // The match is exact, including case. "MatchAnyWord" is the third name, so it is found with mode
  // at 2; an unknown name raises an error and leaves the stored mode as it was.
  for (uint32_t mode = 0; const char* known : kWordMatchings) {
    if (name == known) return void(data.matching = WordMatching{mode});
    ++mode;
  }
  throw ScriptError(TZErrorType::kInvalidArgs);
}

bool GetAvailable(Call&) { return gHostLookupHFT != nullptr; }

bool GetLegacySearch(Call&) { return gHostLookupHFT && HostLookup_IsLegacySearch(); }

int32_t GetNumIndexes(Call&) {
  return gHostLookupHFT ? HostLookup_CountIndexes(HostLookup_GetIndexList()) : 0;
}

void ReturnIndex(Call& call, const IndexRef* reference) {
  if (reference) call.Return(QTZIndexNewObj(call.context(), *reference));
}

// Which indexes the user has is the user's business.
void GetIndexes(Call& call) {
  Begin(call);
  call.RequirePrivilege(kBatchOrConsole);
  const IndexList list = HostLookup_GetIndexList();
  std::vector<TZVal> indexes;
  for (int32_t number = 0; number < HostLookup_CountIndexes(list); ++number) {
    const IndexRef* reference = HostLookup_GetNthIndex(list, number);
    // A slot is added even when the host gives no reference, and then stays null, so positions in
    // the array agree with the numbers that getNthIndex takes.
    indexes.push_back(NewValue(call.context(), nullptr));
    if (reference) SetValue(indexes.back(), QTZIndexNewObj(call.context(), *reference));
  }
  call.Return(indexes);
}

void GetNthIndex(Call& call) {
  Begin(call);
  call.RequirePrivilege(kBatchOrConsole);
  int32_t number = 0;
  call.Parse(Required("nIndex", number));
  const IndexList list = HostLookup_GetIndexList();
  // Numbers start at 0: with three indexes, 0 to 2 are taken, and 3 or -1 raises a type error.
  if (number < 0 || number >= HostLookup_CountIndexes(list)) throw ScriptError::Type("nIndex");
  ReturnIndex(call, HostLookup_GetNthIndex(list, number));
}

// Beside the document whose script asks, or else an existing file.
CQSPathName ResolveIndexPath(const CQSText& text) {
  CQSPathName path(text.get(), true);
  const PDDoc doc = CallingDocument();
  const QSFile file = doc ? HostDocument_GetFile(doc) : nullptr;
  // Without a file behind the document there is nothing to be relative to, so the path must name
  // an existing file by itself. The empty path returned otherwise becomes AddIndex's type error.
  if (!file) return path.isExistingFile() ? path : CQSPathName();

  QSFileSys fileSys = HostUtility_GetFileFileSystem(file);
  CQSPathName base = CQSPathName::Adopt(HostUtility_AcquireFilePath(file), fileSys);
  // The document lies in the default file system but the text was read as a path of the alternate
  // one. The base is then carried over as device-independent text, so that both parts belong to
  // the same file system. If the conversion fails, fileSys and base stay as they were, and the
  // text is resolved in the document's file system.
  if (fileSys != path.fileSys() && fileSys == HostUtility_GetDefaultFileSystem() &&
      path.fileSys() == HostUtility_GetAlternateFileSystem()) {
    CQSText baseText;
    if (HostUtility_PathToDIPathText(fileSys, base.get(), baseText.get()) == kNoError) {
      fileSys = path.fileSys();
      base = CQSPathName::Adopt(HostUtility_PathFromDIPathText(fileSys, baseText.get(), nullptr),
                                fileSys);
    }
  }
  // The original text is resolved again, now against the base; the path parsed at the start served
  // only to find its file system. Existence isn't checked on this way out.
  return CQSPathName::Adopt(HostUtility_PathFromDIPathText(fileSys, text.get(), base.get()),
                            fileSys);
}

void AddIndex(Call& call) {
  Begin(call);
  CQSText text;
  bool select = true;
  call.Parse(Required("cDIPath", text), Optional("bSelect", select));
  const CQSPathName path = ResolveIndexPath(text);
  if (!path) throw ScriptError::Type("cDIPath");
  // The flags given to the host are either the selected bit alone or 0; the script can't claim
  // that the index is available.
  ReturnIndex(call, HostLookup_AddIndex(HostLookup_GetIndexList(), path.fileSys(), path.get(),
                                        select ? uint32_t{kIndexSelected} : 0));
}

void GetIndexForPath(Call& call) {
  Begin(call);
  CQSText text;
  call.Parse(Required("cDIPath", text));
  const CQSPathName path(text.get(), true);
  if (!path.isExistingFile()) throw ScriptError::Type("cDIPath");
  if (const IndexList list = HostLookup_GetIndexList()) {
    ReturnIndex(call, HostLookup_FindIndex(list, path.fileSys(), path.get()));
  }
}

void RemoveIndex(Call& call) {
  Begin(call);
  TZObject index = nullptr;
  call.Parse(Required("index", index));
  // The key must be the same text as kIndexKey in index.cpp, and the stored type the same pointer;
  // nothing but this agreement ties the two files together.
  const auto* path = index ? GetPrivate<CQSPathName*>(index, "IndexData") : nullptr;
  if (!path) return;
  const IndexRef reference{path->get(), path->fileSys(), 0};
  HostLookup_RemoveIndex(HostLookup_GetIndexList(), &reference);
}

// The folder or index file of a search, which must exist. Which files the user has is the user's
// business.
CQSPathName PlaceToSearch(const Call& call, const std::optional<CQSText>& text, bool folder) {
  // The privilege comes before any look at the disk, so that a script without it can't learn from
  // the different errors whether a folder or file exists.
  call.RequirePrivilege(kBatchOrConsole);
  if (!text || text->isEmpty()) throw ScriptError::MissingArg("cDIPath");
  // A calling document that the viewer shows in an external window may not search places on the
  // disk at all.
  const QVDoc window = HostApplication_DocFromPDDoc(CallingDocument());
  if (window && HostApplication_IsDocExternal(window)) throw ScriptError::NotAllowed();
  CQSPathName path(text->get(), true);
  if (!path || !(folder ? path.isExistingFolder() : path.isExistingFile())) {
    throw ScriptError::General(folder ? "Folder does not exist" : "Index does not exist");
  }
  return path;
}

int32_t Query(Call& call) {
  SearchData& data = Begin(call);
  CQSText text;
  std::optional<std::string> where;
  std::optional<CQSText> place;
  call.Parse(Required("cQuery", text), Optional("cWhere", where), Optional("cDIPath", place));
  LookupQuery query{.text = text.get(),
                    .matching = data.matching,
                    .options = data.options,
                    .parts = data.parts,
                    .maxDocs = data.maxDocs,
                    .proximityRange = data.proximityRange};
  // Declared outside the branches because query only borrows its pointers, which must stay valid
  // until HostLookup_Query below.
  CQSPathName path;
  if (!where || *where == "ActiveIndexes") {
    query.scope = SearchScope::kSelectedIndexes;
  } else if (*where == "ActiveDoc") {
    // This wants a window for the calling document, whereas DumpHits takes whichever document is
    // active in the viewer.
    if (!HostApplication_DocFromPDDoc(CallingDocument())) {
      throw ScriptError::General("No active document");
    }
    query.scope = SearchScope::kActiveDoc;
  } else if (*where == "Folder" || *where == "Index") {
    const bool folder = *where == "Folder";
    path = PlaceToSearch(call, place, folder);
    query.scope = folder ? SearchScope::kFolder : SearchScope::kIndexFile;
    query.path = path.get();
    query.fileSys = path.fileSys();
  } else {
    throw ScriptError::Type("cWhere");
  }
  // Only an answer of exactly 1 counts as success; scripts see 1 or 0 and no other host code.
  return HostLookup_Query(&query) == 1 ? 1 : 0;
}

// What a search through HostLookupInner has reported so far.
struct HitCollector {
  struct Hit {
    CQSPathName path;
    std::optional<HitDetail> detail;
    std::vector<HitWord> words;
    bool last;
    bool error;
  };
  // Set by CollectStatus and awaited by DumpHits; once it is true, CollectHit ignores further
  // hits.
  bool done = false;
  std::vector<Hit> hits;
};

void CollectHit(QSPathName path, QSFileSys fileSys, const HitDetail* detail, bool last, bool error,
                void* data) {
  auto& collector = *static_cast<HitCollector*>(data);
  if (collector.done) return;
  // Nothing may leave for the host, which would then never report the end.
  IgnoreErrors([&] {
    HitCollector::Hit& hit = collector.hits.emplace_back(
        HitCollector::Hit{.path = CQSPathName(path, fileSys), .last = last, .error = error});
    if (!detail) return;
    hit.detail = *detail;
    // The words are copied into the hit itself, and HitLine reads that copy, never the pointer
    // left in the copied detail. A count without words leaves the list empty.
    if (detail->count > 0 && detail->words) {
      hit.words.assign(detail->words, detail->words + detail->count);
    }
  });
}

void CollectStatus(SearchStatus status, void* data) {
  if (status == SearchStatus::kDone) static_cast<HitCollector*>(data)->done = true;
}

// Indexed by the numeric value of a hit's offsetKind, so the order matters; HitLine prints nothing
// for a value beyond the list.
constexpr const char16_t* kOffsetKindNames[] = {u"Character", u"Word-v2", u"Word-v3", u"Word-v4",
                                                u"Word-latest"};

std::u16string Decimal(int32_t number) { return FromUtf8(std::to_string(number)); }

// One line of the dump; the hit's words count towards the total.
std::u16string HitLine(const HitCollector::Hit& hit, int32_t& total) {
  // A hit on page 3 of a.pdf with two words and offset kind 1 begins "a.pdf, last:false,
  // error:false, pg# 3, numHits# 2, offsetKind:Word-v2, Hits: ", followed by one braced group per
  // word, each ending in a comma and a space. A hit without a path starts with "NULL", and one
  // without detail stops after the error flag.
  std::u16string line = hit.path ? hit.path.getNewQSText(CQSPathName::kFileName).Units() : u"NULL";
  line += hit.last ? u", last:true" : u", last:false";
  line += hit.error ? u", error:true" : u", error:false";
  if (const std::optional<HitDetail>& detail = hit.detail) {
    const auto kind = static_cast<size_t>(detail->offsetKind);
    line += u", pg# " + Decimal(detail->page) + u", numHits# " + Decimal(detail->count) +
            u", offsetKind:" + (kind < std::size(kOffsetKindNames) ? kOffsetKindNames[kind] : u"");
    if (detail->count > 0) {
      // The total grows by the count the host reported, not by the number of words copied, so the
      // two differ when a count came without words.
      total += detail->count;
      line += u", Hits: ";
      for (const HitWord& word : hit.words) {
        line += u"{" + FromUtf8(HostKernel_AtomToString(word.word)) + u"." +
                Decimal(word.values[0]) + u"," + Decimal(word.values[1]) + u"," +
                Decimal(word.values[2]) + u"," + Decimal(word.values[3]) + u"}, ";
      }
    }
  }
  return line + u"\n";
}

// Searches now and writes a line for each hit into a file, in UTF-16 of this machine's byte order;
// answers the number of words found.
int32_t DumpHits(Call& call) {
  const SearchData& data = Begin(call);
  call.RequirePrivilege(kBatchOrConsole);
  CQSText outputText;
  std::string queryText;
  std::optional<std::string> where;
  std::optional<CQSText> place;
  call.Parse(Required("cOutputDIPath", outputText), Required("cQuery", queryText),
             Optional("cWhere", where), Optional("cDIPath", place));
  const CQSPathName output(outputText.get(), true);
  if (!output) throw ScriptError::MissingArg("cOutputDIPath");
  // The output path is judged before the search starts, so a refused path costs no search and
  // touches no file.
  if (!TZIsPathNameSafe(output.fileSys(), output.get(), nullptr)) throw ScriptError::NotAllowed();

  const CQSText text = CQSText::FromUtf8(queryText);
  // The host gets this local's address as callback data, so the function must not return between a
  // search starting and its end being reported. The loop below waits for that, handling the
  // viewer's events so the search can go on.
  HitCollector collector;
  const FindQuery query{.options = data.options,
                        .parts = data.parts,
                        .matching = data.matching,
                        .maxDocs = data.maxDocs,
                        .hit = CollectHit,
                        .status = CollectStatus,
                        .proximityRange = data.proximityRange};
  if (!where || *where == "ActiveIndexes") {
    HostLookupInner_SearchActiveIndexes(text.get(), &query, &collector);
  } else if (*where == "ActiveDoc") {
    const QVDoc window = HostApplication_GetActiveDoc();
    if (!window) throw ScriptError::General("No active document");
    HostLookupInner_SearchDocument(window, text.get(), &query, &collector);
  } else if (*where == "Folder" || *where == "Index") {
    const bool folder = *where == "Folder";
    const CQSPathName path = PlaceToSearch(call, place, folder);
    const QSPathName paths[] = {path.get()};
    const QSFileSys fileSystems[] = {path.fileSys()};
    (folder ? HostLookupInner_SearchFolders : HostLookupInner_SearchIndexes)(
        paths, fileSystems, 1, text.get(), &query, &collector);
  } else {
    throw ScriptError::Type("cWhere");
  }
  while (!collector.done) HostShell_PumpEvents();
  // With no hits the output file is neither made nor changed, so an earlier dump stays in place.
  if (collector.hits.empty()) return 0;

  int32_t total = 0;
  std::u16string dump;
  for (const HitCollector::Hit& hit : collector.hits) dump += HitLine(hit, total);
  // The size is given in bytes: a dump of 10 UTF-16 units is written as 20 bytes, with no byte
  // order mark put in front.
  ReplaceWholeFile(output, std::string_view(reinterpret_cast<const char*>(dump.data()),
                                            dump.size() * sizeof(char16_t)));
  return total;
}

// Separate from kSearchMembers because `dumpHits` calls HostLookupInner, which may be missing
// where the ordinary search is present.
constexpr Member kDumpHitsMembers[] = {Method<DumpHits>("dumpHits")};

constexpr Member kSearchMembers[] = {
    Getter<GetAvailable>("available"),
    Getter<GetLegacySearch>("legacySearch"),
    Getter<GetIndexes>("indexes"),
    Option<kMatchCase>("matchCase"),
    Option<kMatchWholeWord>("matchWholeWord"),
    Option<kIgnoreCharacterWidth>("ignoreAsianCharacterWidth"),
    Option<kIgnoreAccents>("ignoreAccents"),
    Option<kProximity>("proximity"),
    Option<kRefine>("refine"),
    Option<kStem>("stem"),
    Property<GetCount<&SearchData::maxDocs, 500>, SetCount<&SearchData::maxDocs>>("maxDocs"),
    Property<GetCount<&SearchData::proximityRange, 900>, SetCount<&SearchData::proximityRange>>(
        "proximityRange"),
    Property<GetWordMatching, SetWordMatching>("wordMatching"),
    Part<kSearchText>("docText"),
    Part<kSearchBookmarks>("bookmarks"),
    Part<kSearchMarkup>("markup"),
    Part<kSearchInfo>("docInfo"),
    Part<kSearchXmp>("docXMP"),
    Part<kSearchExif>("jpegExif"),
    Part<kSearchObjectMetadata>("objectMetadata"),
    Part<kSearchAttachments>("attachments"),
    Method<AddIndex>("addIndex"),
    Method<GetIndexForPath>("getIndexForPath"),
    Method<Query>("query"),
    Method<RemoveIndex>("removeIndex"),
    Getter<GetNumIndexes>("numIndexes"),
    Method<GetNthIndex>("getNthIndex"),
    Property<GetNever, SetFlag<&SearchData::options, kSoundex>>("soundex"),
    Property<GetNever, SetNothing>("thesaurus"),
};

// Frees the SearchData that QTZSearchInit made for this object and clears the slot, so that a
// getter called afterwards finds null and answers its default.
QSBool SearchDestructProc(TZObject object, const char*, TZObject, TZVal) {
  delete GetPrivate<SearchData*>(object, kSearchKey);
  TZObjectSetPrivateData(object, kSearchKey, nullptr);
  return true;
}

}  // namespace

void QTZSearchInit(TZContext context) {
  FetchSearchTables();
  EnsureTable(gHostCapabilityHFT, "HostCapability", 1);
  if (!gHostLookupHFT) return;
  const TZObject search = AddGlobalObject(context, "search", "Search", kSearchMembers);
  // The object owns this from here on. Each context gets its own, so options set by scripts in one
  // context don't show in another.
  TZObjectSetPrivateData(search, kSearchKey, new SearchData);
  // `dumpHits` appears only where both tables were found; elsewhere the member doesn't exist, so
  // scripts can test for it.
  if (gHostCapabilityHFT && gHostLookupInnerHFT) AddMembers(search, kDumpHitsMembers);
  TZObjectSetDestructProc(search, SearchDestructProc);
}
