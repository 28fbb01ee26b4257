// The words of pages.
#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "foundation/atoms.h"
#include "foundation/host_error.h"
#include "foundation/notifications.h"
#include "hostdata/cos/smart_page.h"
#include "hostdata/value/script_values.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/owned.h"

namespace {

// A document's finder, with the page whose words it was last asked for. The words themselves are
// the finder's to keep: it reads them again only for another page or after a change of the
// document, by whatever edit, which no notification tells of when another plug-in makes it through
// the object operations. So the finder is asked on every call.
struct WordFinderCache {
  PDWordFinder finder = nullptr;
  int32_t page = -1;  // Until a page's words have been read.
  int32_t wordCount = 0;
};

// Those of the documents whose words have been asked for, until they close.
std::map<PDDoc, WordFinderCache> s_caches;

void DocWillCloseHdl(PDDoc doc, void*) {
  const auto found = s_caches.find(doc);
  if (found == s_caches.end()) return;
  const PDWordFinder finder = found->second.finder;
  s_caches.erase(found);
  if (finder) HostDocument_WordFinderDestroy(finder);
}

// The finder, holding the words of the page as the document now is.
WordFinderCache& CacheAt(PDDoc doc, int32_t page) {
  auto found = s_caches.find(doc);
  if (found == s_caches.end()) {
    found = s_caches.emplace(doc, WordFinderCache{HostDocument_CreateWordFinder(doc)}).first;
  }
  WordFinderCache& cache = found->second;
  if (cache.page != -1 && cache.page != page) {
    HostDocument_WordFinderReleaseWordList(cache.finder, cache.page);
  }
  cache.page = -1;
  cache.wordCount = HostDocument_WordFinderAcquireWordList(cache.finder, page);
  cache.page = page;
  return cache;
}

enum class WordMode { kText, kCount, kSelect, kQuads };

// What the document must permit, by mode.
constexpr PermissionOperation kWordPermissions[] = {
    PermissionOperation::kCopy,
    PermissionOperation::kSelect,
    PermissionOperation::kSelect,
    PermissionOperation::kCopy,
};

// More units than nearly any word has, so that most are read in one call.
constexpr size_t kUsualWordUnits = 64;

// One of a word's texts, which is seldom too long to be read at once.
template <class Read>
std::u16string TextOf(PDWord word, const Read& read) {
  std::array<char16_t, kUsualWordUnits> units;
  const size_t size = read(word, units.data(), units.size());
  if (size <= units.size()) return {units.data(), size};
  std::u16string text(size, u'\0');
  read(word, text.data(), text.size());
  return text;
}

std::u16string WordText(PDWord word, bool strip) {
  if (strip) return TextOf(word, HostDocument_WordGetStrippedString);
  std::u16string text = TextOf(word, HostDocument_WordGetString);
  // A blank takes the place of the line end's first character when both follow.
  const uint16_t attributes = HostDocument_WordGetAttributes(word);
  const size_t end = text.size();
  if (attributes & kWordEndsLine) text += u"\r\n";
  if (attributes & kWordBlankFollows) {
    if (text.size() == end)
      text += u' ';
    else
      text[end] = u' ';
  }
  return text;
}

// Each quadrilateral as a tagged value gives it to scripts: eight coordinates, as numbers.
TZObject QuadsOf(TZContext context, PDWord word) {
  std::vector<TZVal> quads;
  const int32_t count = HostDocument_WordGetNumQuads(word);
  for (int32_t i = 0; i < count; ++i) {
    CAgg quad(HostDocument_WordGetNthQuad(word, i));
    quads.push_back(TZValCreate(context, kTemporary));
    CAggToTZVal(quads.back(), quad);
  }
  return NewArray(context, quads);
}

// Makes the word the window's selection and shows its page, scrolled to the word if asked.
void SelectWord(PDDoc doc, int32_t number, PDWord word, bool scroll) {
  const QVDoc window = HostApplication_DocFromPDDoc(doc);
  if (!window) return;
  const CSmartPDPage page(doc, number);
  const PDTextSelectRangeRec range{HostDocument_WordGetPosition(word), 0, 0, 0};
  // The window owns the selection once it is set.
  Owned<PDTextSelect, HostDocument_TextSelectDestroy> made(
      HostDocument_CreateTextSelect(page, &range, 1));
  // Measured first: the page's open action may select something else.
  const QSFixedRect bounds = HostDocument_TextSelectGetBoundingRect(made.get());
  HostApplication_DocSetSelection(window, Text_K, made.get(), true);
  [[maybe_unused]] const PDTextSelect handedOver = made.release();  // The window has it now.
  const QVPageView view = HostApplication_DocGetPageView(window);
  HostApplication_PageViewGoTo(view, number);
  if (!scroll) return;
  const QVRect device = HostApplication_PageViewRectToDeviceEx(view, &bounds);
  HostApplication_PageViewBeginOperation(view);
  const OnExit end(
      [view] { IgnoreErrors([view] { HostApplication_PageViewEndOperation(view); }); });
  HostApplication_PageViewScrollToRect(view, &device, true, true, 0);
}

template <WordMode kMode>
void PageWords(DocCall& call) {
  call.Document(kWordPermissions[static_cast<int>(kMode)]);
  int32_t page = 0, number = 0;
  std::optional<bool> strip, scroll;
  call.Parse(Optional("nPage", page), Optional("nWord", number), Optional("bStrip", strip),
             Optional("bScroll", scroll));
  const bool flag = scroll.value_or(strip.value_or(true));
  const PDDoc doc = call.Document();
  call.RequirePage(page, "nPage");
  call.Return(nullptr);

  WordFinderCache& cache = CacheAt(doc, page);
  if constexpr (kMode == WordMode::kCount) {
    call.Return(cache.wordCount);
  } else if (const PDWord word = HostDocument_WordFinderGetNthWord(cache.finder, number)) {
    if constexpr (kMode == WordMode::kText) call.Return(WordText(word, flag));
    if constexpr (kMode == WordMode::kQuads) call.Return(QuadsOf(call.context(), word));
    if constexpr (kMode == WordMode::kSelect) SelectWord(doc, page, word, flag);
  }
}

constexpr Member kMembers[] = {
    Method<PageWords<WordMode::kText>>("getPageNthWord"),
    Method<PageWords<WordMode::kCount>>("getPageNumWords"),
    Method<PageWords<WordMode::kSelect>>("selectPageNthWord"),
    Method<PageWords<WordMode::kQuads>>("getPageNthWordQuads"),
};

}  // namespace

constinit const MemberList kDocWordsMembers = kMembers;

void QTZWordFinderInit() {
  using enum Notification;
  RegisterNotification<kDocWillClose>(MakeCallback(DocWillCloseHdl));
}
