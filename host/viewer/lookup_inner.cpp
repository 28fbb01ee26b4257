// Searches that report every hit to the plug-in that asked: the words of PDF files, read with
// poppler, from the viewer's idle time.
#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include "core/error.h"
#include "core/interrupts.h"
#include "core/path.h"
#include "core/text.h"
#include "pdf/document.h"
#include "pdf/reading.h"
#include "tezra/host/application.h"
#include "tezra/host/kernel.h"
#include "tezra/host/lookup.h"
#include "tezra/host/lookup_inner.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"
#include "tezra/unicode.h"

namespace fs = std::filesystem;

namespace host {
namespace {

// Operators that a boolean query may hold; it is taken as all of its other words.
constexpr std::u16string_view kQueryOperators[] = {u"AND", u"OR", u"NOT"};

// The atom is made from the word as typed, before folding, and is what a hit reports back to the
// plug-in.
struct QueryWord {
  std::u16string text;  // Folded when case does not matter.
  QSAtom atom;
};

struct Report {
  std::optional<fs::path> path;  // None for a document without a file.
  std::optional<HitDetail> detail;
  std::vector<HitWord> words;
  bool error = false;
};

// Everything a search needs, owned by the heap between the call that starts it and Deliver, which
// frees it. The query and its words are copies, so the caller's record and text may go once the
// call returns. Either doc or files is filled, according to the entry point.
struct Search {
  FindQuery query;
  void* clientData;
  std::vector<QueryWord> words;
  std::vector<fs::path> files;
  PDDoc doc = nullptr;  // Searched as it is open, instead of the files.
};

// Works unit by unit, so the length does not change. Query words and page words must both pass
// through this with the same setting, or equal words would not compare equal.
std::u16string Fold(std::u16string_view text, bool matchCase) {
  std::u16string folded(text);
  if (!matchCase) {
    for (char16_t& unit : folded) unit = static_cast<char16_t>(std::towlower(unit));
  }
  return folded;
}

// Without the punctuation around it.
std::u16string_view Stripped(std::u16string_view word) {
  // Units from 0x80 up count as part of the word, so iswalnum is asked about ASCII alone.
  // "(e-mail)," gives "e-mail": punctuation inside a word stays.
  const auto isWordUnit = [](char16_t unit) { return unit >= 0x80 || std::iswalnum(unit); };
  while (!word.empty() && !isWordUnit(word.front())) word.remove_prefix(1);
  while (!word.empty() && !isWordUnit(word.back())) word.remove_suffix(1);
  return word;
}

std::vector<QueryWord> QueryWords(QSConstText text, const FindQuery& query) {
  const bool matchCase = (query.options & kMatchCase) != 0;
  std::vector<QueryWord> words;
  const std::u16string_view units = UnitsOf(text);
  for (size_t start = 0; start < units.size();) {
    size_t end = start;
    while (end < units.size() && !std::iswspace(units[end])) ++end;
    const std::u16string_view word = Stripped(units.substr(start, end - start));
    // Operators are compared before folding, so "AND" is dropped from a boolean query while "and"
    // is a word to look for. In the other kinds of matching all three are ordinary words.
    const bool isOperator = query.matching == WordMatching::kBooleanQuery &&
                            std::ranges::find(kQueryOperators, word) != std::end(kQueryOperators);
    if (!word.empty() && !isOperator) {
      words.push_back({Fold(word, matchCase), HostKernel_AtomFromString(ToUtf8(word).c_str())});
    }
    // Steps over one space. With two in a row the next word is empty and is dropped: in "cat  dog"
    // the starts are 0, 4 and 5, and the one at 4 gives nothing.
    start = end + 1;
  }
  return words;
}

struct PageWord {
  std::u16string text;
  poppler::rectf box;
};

std::vector<PageWord> WordsOf(poppler::page& page, bool matchCase) {
  std::vector<PageWord> words;
  for (const poppler::text_box& box : page.text_list()) {
    const poppler::ustring text = box.text();
    const std::u16string units(text.begin(), text.end());
    // A box that holds nothing but punctuation stays in the list as an empty word, so that a
    // word's index remains its place among the page's text boxes.
    words.push_back({Fold(Stripped(units), matchCase), box.bbox()});
  }
  return words;
}

// The four numbers are the word's index on the page, its length without surrounding punctuation,
// and the corner of its box, with fractions cut off: an x of 72.9 becomes 72.
HitWord HitOf(const QueryWord& wanted, const PageWord& word, size_t number) {
  return {wanted.atom,
          {static_cast<int32_t>(number), static_cast<int32_t>(word.text.size()),
           static_cast<int32_t>(word.box.x()), static_cast<int32_t>(word.box.y())}};
}

// The hits of one page: each page word equal to a query word, or for a phrase each word of each
// run of page words that spells it.
std::vector<HitWord> PageHits(const std::vector<PageWord>& page, const Search& search) {
  std::vector<HitWord> hits;
  const auto& wanted = search.words;
  if (search.query.matching == WordMatching::kPhrase) {
    // Adding on the left avoids an unsigned underflow when the phrase is longer than the page. Two
    // words on a page of five are tried at 0 to 3. Runs may overlap: "a a" on a page "a a a"
    // matches at 0 and 1 and gives four hits. A phrase that runs over to the next page is not
    // found, since pages are searched one by one.
    for (size_t start = 0; start + wanted.size() <= page.size(); ++start) {
      const bool spelt = std::ranges::equal(
          wanted, std::span(page).subspan(start, wanted.size()),
          [](const QueryWord& query, const PageWord& word) { return query.text == word.text; });
      if (!spelt) continue;
      for (size_t index = 0; index < wanted.size(); ++index) {
        hits.push_back(HitOf(wanted[index], page[start + index], start + index));
      }
    }
    return hits;
  }
  for (size_t number = 0; number < page.size(); ++number) {
    // Compares whole words, so "cat" does not hit "cats". A page word gives at most one hit.
    const auto found = std::ranges::find(wanted, page[number].text, &QueryWord::text);
    if (found != wanted.end()) hits.push_back(HitOf(*found, page[number], number));
  }
  return hits;
}

// The reports of a document, none when it does not match the query as a whole.
std::vector<Report> SearchDocument(poppler::document& document, const std::optional<fs::path>& path,
                                   const Search& search) {
  const bool matchCase = (search.query.options & kMatchCase) != 0;
  std::vector<Report> reports;
  std::vector<bool> seen(search.words.size());
  for (int number = 0; number < document.pages(); ++number) {
    // Asked before each page, so that a long document can be stopped partway.
    RaiseIfStopRequested();
    const std::unique_ptr<poppler::page> page(document.create_page(number));
    if (!page) continue;
    std::vector<HitWord> hits = PageHits(WordsOf(*page, matchCase), search);
    if (hits.empty()) continue;
    for (const HitWord& hit : hits) {
      seen[std::ranges::find(search.words, hit.word, &QueryWord::atom) - search.words.begin()] =
          true;
    }
    Report& report = reports.emplace_back(Report{.path = path, .words = std::move(hits)});
    // The count is taken from the report because the hits have been moved into it. The pointer to
    // the words is left for Deliver to set.
    report.detail = HitDetail{.page = number, .count = static_cast<int32_t>(report.words.size())};
  }
  const bool needsAll = search.query.matching == WordMatching::kAllWords ||
                        search.query.matching == WordMatching::kBooleanQuery;
  if (needsAll && !std::ranges::all_of(seen, std::identity())) reports.clear();
  return reports;
}

// A document that cannot be read gives a report of the error.
std::vector<Report> SearchFile(const fs::path& file, const Search& search) {
  // A document that does not load, one that is locked and a standard exception on the way all end
  // at the error report below, so one bad file does not end the search of the others.
  try {
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_file(file.string()));
    if (document && !document->is_locked()) return SearchDocument(*document, file, search);
  } catch (const std::exception&) {
  }
  return {Report{.path = file, .error = true}};
}

std::vector<Report> Run(const Search& search) {
  std::vector<Report> reports;
  // A query may come to no words, such as a boolean query of just "AND". An empty phrase would
  // otherwise count as spelt at every place.
  if (search.words.empty()) return reports;
  // An open document is read as it stands in the viewer, and maxDocs does not apply to it. If
  // Deliver has cleared doc, the file list is empty and the loop below does nothing.
  if (search.doc) {
    const fs::path file = FilePathOf(search.doc);
    const std::optional<fs::path> path = file.empty() ? std::nullopt : std::optional(file);
    try {
      return SearchDocument(ReadingOf(search.doc), path, search);
    } catch (const std::exception&) {
      return {Report{.path = path, .error = true}};
    }
  }
  int32_t matched = 0;
  for (const fs::path& file : search.files) {
    // The limit counts files that matched, not reports or errors. With maxDocs 2, a file with hits
    // on five pages counts once, and an unreadable file does not count.
    if (matched >= search.query.maxDocs) break;
    std::vector<Report> found = SearchFile(file, search);
    if (found.empty()) continue;
    if (!found.front().error) ++matched;
    std::ranges::move(found, std::back_inserter(reports));
  }
  return reports;
}

void Deliver(void* data) {
  // Takes back the ownership that Start released. It is declared before the exit action, so the
  // search is still alive when the status procedure is called.
  const std::unique_ptr<Search> search(static_cast<Search*>(data));
  // A document closed since the search began is not searched.
  if (search->doc && !IsOpen(search->doc)) search->doc = nullptr;
  // The caller waits for the end, whatever else happens.
  const OnExit end([&] { search->query.status(SearchStatus::kDone, search->clientData); });
  std::vector<Report> reports = Run(*search);
  for (size_t index = 0; index < reports.size(); ++index) {
    Report& report = reports[index];
    const QSPathName path = report.path ? NewPathName(*report.path) : nullptr;
    // HitDetail points into the report's own words, which live until this function ends; a plug-in
    // that needs them later must copy them.
    if (report.detail) report.detail->words = report.words.data();
    // The last report is marked by its place. With no reports the hit procedure is not called at
    // all, and the status alone tells that the search is over. A document without a file gives a
    // null path and a null file system.
    search->query.hit(path, path ? DefaultFileSystem() : nullptr,
                      report.detail ? &*report.detail : nullptr, index + 1 == reports.size(),
                      report.error, search->clientData);
    if (path) HostUtility_ReleasePath(nullptr, path);
  }
}

bool IsPdfFile(const fs::directory_entry& entry) {
  std::string extension = entry.path().extension().string();
  // The extension is lowered first, so "A.PDF" counts too.
  std::ranges::transform(extension, extension.begin(), [](char c) { return std::tolower(c); });
  std::error_code error;
  return extension == ".pdf" && entry.is_regular_file(error);
}

// The PDF files in the folder, by name.
std::vector<fs::path> PdfFilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  // Folders inside this one are not entered. One that cannot be opened gives no files, since the
  // iterator then starts at its end.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (IsPdfFile(entry)) files.push_back(entry.path());
  }
  // A directory is read in no set order. Sorting makes the order of the reports, and which files
  // fall within maxDocs, the same each time.
  std::ranges::sort(files);
  return files;
}

void Start(std::unique_ptr<Search> search, QSConstText text) {
  Require(search->query.size == sizeof search->query, "The query record has the wrong size.");
  Require(search->query.hit && search->query.status, "The query has no procedures.");
  search->words = QueryWords(text, search->query);
  // Ownership passes to Deliver through the raw pointer, so this comes last: if a check above
  // raises, the unique_ptr still frees the search. The search runs at the next idle pass, after
  // the caller has returned.
  HostApplication_RegisterDeferredProc(Deliver, search.release());
}

std::unique_ptr<Search> NewSearch(const FindQuery* query, void* clientData) {
  return std::make_unique<Search>(Search{.query = Deref(query), .clientData = clientData});
}

// The index itself is not read; the PDF files lying beside it stand for its contents.
std::vector<fs::path> IndexedFiles(const fs::path& index) {
  return PdfFilesIn(index.parent_path());
}

}  // namespace

void HostLookupInner_SearchActiveIndexes(QSConstText text, const FindQuery* query,
                                         void* clientData) {
  auto search = NewSearch(query, clientData);
  const IndexList list = HostLookup_GetIndexList();
  for (int32_t number = 0; number < HostLookup_CountIndexes(list); ++number) {
    const IndexRef* index = HostLookup_GetNthIndex(list, number);
    const uint32_t flags = HostLookup_GetIndexFlags(index);
    // An index must be both available and selected to be searched.
    if ((flags & kIndexAvailable) && (flags & kIndexSelected)) {
      std::ranges::move(IndexedFiles(PathOf(index->path)), std::back_inserter(search->files));
    }
  }
  Start(std::move(search), text);
}

void HostLookupInner_SearchDocument(QVDoc window, QSConstText text, const FindQuery* query,
                                    void* clientData) {
  auto search = NewSearch(query, clientData);
  search->doc = HostApplication_DocGetPDDoc(window);
  // Checked here so that the caller learns of it at once, and again in Deliver, because the
  // document may close in between.
  Require(IsOpen(search->doc), "The window shows no document.");
  Start(std::move(search), text);
}

void HostLookupInner_SearchFolders(const QSPathName* folders, const QSFileSys*, int32_t count,
                                   QSConstText text, const FindQuery* query, void* clientData) {
  auto search = NewSearch(query, clientData);
  for (int32_t index = 0; index < count; ++index) {
    std::ranges::move(PdfFilesIn(PathOf(folders[index])), std::back_inserter(search->files));
  }
  Start(std::move(search), text);
}

// Unlike HostLookupInner_SearchActiveIndexes, this takes the indexes as given and looks at no
// flags. Files are gathered now, so one added to a folder before the search runs is not seen.
void HostLookupInner_SearchIndexes(const QSPathName* indexes, const QSFileSys*, int32_t count,
                                   QSConstText text, const FindQuery* query, void* clientData) {
  auto search = NewSearch(query, clientData);
  for (int32_t index = 0; index < count; ++index) {
    std::ranges::move(IndexedFiles(PathOf(indexes[index])), std::back_inserter(search->files));
  }
  Start(std::move(search), text);
}

}  // namespace host
