// Finds a document's pages by number and by object, and makes new ones.
//
// How a document's pages are kept:
// - A page tree found sound at open, read without faults, stays unlisted (`pagesUnlisted`): a page
//   is found through the nodes' counts, its number through its parents, and the page count is the
//   root's /Count, read again only after a change of the document (`pageCount`, `pageCountAt`).
// - The first call that needs them all (`PagesOf`) lists the pages, mending the tree if need be;
//   from then on libqpdf keeps the list, and the document stays listed. Where the host changes
//   the tree otherwise than through libqpdf's page calls, it then calls `updateAllPagesCache`, and
//   after any edit through the object operations, which may have changed the tree, the list is
//   read again (`pagesListedAt`).
// - While the tree is unlisted and the document unchanged, what a page holds is read from a copy of
//   it alone where the file packs it into a stream of objects (`packed`, `PageValuesOf`), since
//   libqpdf would read and keep the whole stream.
// - A page's record (`pageRecords`) lasts as long as its document. Its `lastNumber` is where it was
//   last found: always right while unlisted, since pages move only once listed, and checked
//   against the list after.
#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "core/error.h"
#include "core/interrupts.h"
#include "core/report.h"
#include "pdf/document.h"
#include "pdf/packed_objects.h"
#include "pdf/walk.h"
#include "tezra/host/document.h"
#include "tezra/numbers.h"

namespace host {
namespace {

// libqpdf lists the pages by recursion.
constexpr int kMaxPageTreeDepth = 500;

// What keeps the page tree from being listed at all, or null. Nodes that cannot be read are left
// to libqpdf, which repairs the tree as other readers do, or finds no pages.
const char* FaultOfPageTree(const QPDFObjectHandle& root) {
  Visited visited;
  std::vector level{root};
  for (int depth = 0; !level.empty(); ++depth) {
    if (depth > kMaxPageTreeDepth) return "the page tree is too deep";
    for (QPDFObjectHandle node : std::exchange(level, {})) {
      if (!node.isDictionary() || !node.hasKey("/Kids")) continue;
      QPDFObjectHandle kids = node.getKey("/Kids");
      if (!kids.isArray() || !visited.Enter(node) || !visited.Enter(kids)) continue;
      std::ranges::move(kids.getArrayAsVector(), std::back_inserter(level));
    }
  }
  return nullptr;
}

// A node of the page tree, as far as its own dictionary tells: its /Kids and its /Count, or none
// for a page or for what is not a node.
// The kids are looked at in their array, since a page is looked up many times and a node may
// hold thousands of pages.
struct Node {
  QPDFObjectHandle kids;
  int64_t count = 0;
  int64_t Size() { return kids.getArrayNItems(); }
  // A node that counts as many pages as it has kids holds pages alone, which need not be read.
  bool HoldsPagesAlone() { return count == Size(); }
};

std::optional<Node> NodeOf(QPDFObjectHandle object) {
  if (!object.isDictionary()) return std::nullopt;
  QPDFObjectHandle kids = object.getKey("/Kids");
  QPDFObjectHandle count = object.getKey("/Count");
  if (!kids.isArray() || !count.isInteger() || count.getIntValue() < 0) return std::nullopt;
  return Node{kids, count.getIntValue()};
}

bool IsPage(QPDFObjectHandle object) { return object.isDictionary() && !object.hasKey("/Kids"); }

// Whether the tree under `root` can be read through its counts: each node's count is the sum of
// its kids', no node is met twice, and no page is a node. Only pages that stand alone in the file
// are read for it: one in a stream of objects would cost the whole stream, and so waits until it
// is needed.
bool IsSoundPageTree(const PackedObjects& packed, const QPDFObjectHandle& root) {
  Visited visited;
  const auto countOf = [&](const auto& self, const QPDFObjectHandle& node, int depth) -> int64_t {
    std::optional<Node> read = NodeOf(node);
    if (!read || depth > kMaxPageTreeDepth || !visited.Enter(node)) return -1;
    int64_t sum = 0;
    for (const QPDFObjectHandle& kid : read->kids.aitems()) {
      const bool unread =
          read->HoldsPagesAlone() && kid.isIndirect() && packed.Holds(kid.getObjGen());
      const int64_t pages =
          unread || IsPage(kid) ? (visited.Enter(kid) ? 1 : -1) : self(self, kid, depth + 1);
      if (pages < 0) return -1;
      sum += pages;
    }
    return sum == read->count ? sum : -1;
  };
  return root.isIndirect() && countOf(countOf, root, 0) >= 0;
}

QPDFObjectHandle PageTreeOf(PDDoc doc) { return CatalogOf(doc).getKey("/Pages"); }

// What a page holds, for reading: see PageValuesOf.
QPDFObjectHandle ValuesOf(PDDoc doc, const QPDFObjectHandle& page) {
  if (!doc->packed || !page.isIndirect()) return page;
  if (CosDocOf(doc).changeCount() != 0) {
    doc->packed.reset();
    return page;
  }
  QPDFObjectHandle read = doc->packed->Read(page.getObjGen());
  return read.isInitialized() ? read : page;
}

// The page at a number of a sound tree, found through the counts; null when the tree proves to
// differ from what its counts say. A page among pages alone is read only if `readPage`.
QPDFObjectHandle PageByCounts(PDDoc doc, int64_t number, bool readPage = true) {
  QPDFObjectHandle node = PageTreeOf(doc);
  for (int depth = 0; depth <= kMaxPageTreeDepth; ++depth) {
    std::optional<Node> read = NodeOf(node);
    if (!read || number < 0 || number >= read->count) break;
    if (read->HoldsPagesAlone()) {
      QPDFObjectHandle page = read->kids.getArrayItem(static_cast<int>(number));
      return !readPage || IsPage(ValuesOf(doc, page)) ? page : QPDFObjectHandle();
    }
    for (const QPDFObjectHandle& kid : read->kids.aitems()) {
      if (IsPage(kid)) {
        if (number == 0) return kid;
        --number;
        continue;
      }
      const std::optional<Node> inner = NodeOf(kid);
      if (!inner) return {};
      if (number < inner->count) {
        node = kid;
        break;
      }
      number -= inner->count;
    }
  }
  return {};
}

// The number of a page of a sound tree, found through its parents: -1 for what is not a page,
// none when the tree proves to differ from what its counts say.
std::optional<int32_t> NumberByParents(const QPDFObjectHandle& root, QPDFObjectHandle child) {
  if (!IsPage(child) || !child.isIndirect()) return -1;
  int64_t number = 0;
  for (int depth = 0; depth <= kMaxPageTreeDepth; ++depth) {
    if (child.getObjGen() == root.getObjGen()) return static_cast<int32_t>(number);
    QPDFObjectHandle parent = ValueAt(child, "/Parent");
    std::optional<Node> read = NodeOf(parent);
    // What names no parent is no page, unless it says it is one.
    const bool stray = depth == 0 && !ValueAt(child, "/Type").isNameAndEquals("/Page");
    if (!read) return stray ? std::optional<int32_t>(-1) : std::nullopt;
    int64_t before = 0;  // Pages under the kids before the child.
    bool found = false;
    for (const QPDFObjectHandle& kid : read->kids.aitems()) {
      if (kid.getObjGen() == child.getObjGen()) {
        found = true;
        break;
      }
      if (read->HoldsPagesAlone()) {
        ++before;
        continue;
      }
      const std::optional<Node> inner = NodeOf(kid);
      if (!inner && !IsPage(kid)) return std::nullopt;
      before += inner ? inner->count : 1;
    }
    if (!found) return std::nullopt;
    number += before;
    child = parent;
  }
  return std::nullopt;
}

// libqpdf repairs the kinds of the tree's nodes but not their counts, on which other readers rely.
// The repaired tree is made flat, as libqpdf makes it for any change of pages.
void FlattenPageTree(QPDF& pdf) {
  pdf.pushInheritedAttributesToPage();
  const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
  QPDFObjectHandle root = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  root.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
  root.replaceKey("/Kids", QPDFObjectHandle::newArray(pages));
  root.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(pages.size())));
  for (QPDFObjectHandle page : pages) page.replaceKey("/Parent", root);
  pdf.getRoot().replaceKey("/Pages", root);
  pdf.updateAllPagesCache();
}

// The objects that name one of `lost` as their parent, by parent, in the order of their object
// numbers, since only the lost nodes knew their order.
std::map<QPDFObjGen, std::vector<QPDFObjectHandle>> OrphansOf(QPDF& pdf,
                                                              const std::set<QPDFObjGen>& lost) {
  std::map<QPDFObjGen, std::vector<QPDFObjectHandle>> orphans;
  if (lost.empty()) return orphans;
  for (const QPDFObjectHandle& object : pdf.getAllObjects()) {
    RaiseIfStopRequested();
    const QPDFObjectHandle parent = ValueAt(object, "/Parent");
    if (parent.isIndirect() && lost.contains(parent.getObjGen())) {
      orphans[parent.getObjGen()].push_back(object);
    }
  }
  for (auto& [parent, kids] : orphans) {
    std::ranges::sort(kids, [](const QPDFObjectHandle& a, const QPDFObjectHandle& b) {
      return a.getObjGen() < b.getObjGen();
    });
  }
  return orphans;
}

// A new node of the pages that named a lost one as their parent.
QPDFObjectHandle NodeOfOrphans(QPDF& pdf, const std::vector<QPDFObjectHandle>& kids) {
  QPDFObjectHandle node = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  node.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
  node.replaceKey("/Kids", QPDFObjectHandle::newArray(kids));
  for (QPDFObjectHandle kid : kids) kid.replaceKey("/Parent", node);
  return node;
}

// libqpdf finds no pages under a root that cannot be read, though the nodes under it still name it
// as their parent. A new root is made of those. Answers whether there were any.
bool RemakeLostRoot(QPDF& pdf, const QPDFObjectHandle& lost) {
  if (!lost.isIndirect()) return false;
  const auto orphans = OrphansOf(pdf, {lost.getObjGen()});
  if (orphans.empty()) return false;
  pdf.getRoot().replaceKey("/Pages", NodeOfOrphans(pdf, orphans.begin()->second));
  pdf.updateAllPagesCache();
  return true;
}

// What mending the nodes under the root did.
struct MendedNodes {
  int remade = 0;   // Nodes that could not be read, made anew of the pages that name them.
  int emptied = 0;  // Pages that could not be read, left empty in their places.
  int dropped = 0;  // Places where a node held itself or another node that was already held.
  int skipped = 0;  // Kids that are neither pages nor nodes, such as null or a number.
};

// Takes the place of a page that cannot be read, so that the pages after it keep their numbers.
QPDFObjectHandle EmptyPage(QPDF& pdf, const QPDFObjectHandle& parent) {
  QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
  page.replaceKey("/Parent", parent);
  page.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
  return page;
}

// A kid that cannot be read is listed by libqpdf as a page that is none, and so is a node that lost
// its /Kids. When it was a node, its pages still name it as their parent, and are brought back in
// its place; a kid that cannot be read and that no page names is made an empty page.
// A node held a second time, as by itself, makes libqpdf refuse the whole tree; its second place
// is left out.
MendedNodes MendNodes(QPDF& pdf, const QPDFObjectHandle& root) {
  MendedNodes mended;
  std::vector<QPDFObjectHandle> withLostKids;
  std::set<QPDFObjGen> lost;
  // Kids that libqpdf takes for pages as they have no /Kids, though they do not say they are.
  std::vector<QPDFObjectHandle> unsure;
  Visited held;
  held.Enter(root);
  std::vector level{root};
  for (int depth = 0; !level.empty() && depth <= kMaxPageTreeDepth; ++depth) {
    for (QPDFObjectHandle node : std::exchange(level, {})) {
      QPDFObjectHandle kids = ValueAt(node, "/Kids");
      if (!kids.isArray()) continue;
      std::vector<QPDFObjectHandle> kept;
      for (QPDFObjectHandle kid : kids.aitems()) {
        // Other readers pass over such a kid; libqpdf refuses the tree or makes it a page.
        if (!kid.isIndirect() && !kid.isDictionary()) {
          ++mended.skipped;
          continue;
        }
        if (kid.isDictionary() && kid.hasKey("/Kids") && !held.Enter(kid)) {
          ++mended.dropped;
          continue;
        }
        if (kid.isDictionary() && !kid.hasKey("/Kids") && kid.isIndirect() &&
            !kid.getKey("/Type").isNameAndEquals("/Page") && lost.insert(kid.getObjGen()).second) {
          unsure.push_back(kid);
        } else if (kid.isDictionary()) {
          level.push_back(kid);
        } else if (kid.isIndirect() && lost.insert(kid.getObjGen()).second) {
          if (withLostKids.empty() || withLostKids.back().getObjGen() != node.getObjGen()) {
            withLostKids.push_back(node);
          }
        }
        kept.push_back(kid);
      }
      if (std::ssize(kept) != kids.getArrayNItems()) {
        node.replaceKey("/Kids", QPDFObjectHandle::newArray(kept));
      }
    }
  }
  const auto orphans = OrphansOf(pdf, lost);
  for (QPDFObjectHandle node : withLostKids) {
    std::vector<QPDFObjectHandle> kids;
    for (QPDFObjectHandle kid : node.getKey("/Kids").aitems()) {
      const auto found = kid.isDictionary() ? orphans.end() : orphans.find(kid.getObjGen());
      if (kid.isDictionary()) {
        kids.push_back(kid);
      } else if (found != orphans.end()) {
        kids.push_back(NodeOfOrphans(pdf, found->second));
      } else {
        kids.push_back(EmptyPage(pdf, node));
        ++mended.emptied;
      }
    }
    node.replaceKey("/Kids", QPDFObjectHandle::newArray(kids));
  }
  // A node whose /Kids was lost still has the pages that name it.
  for (QPDFObjectHandle node : unsure) {
    const auto found = orphans.find(node.getObjGen());
    if (found == orphans.end()) continue;
    node.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
    node.replaceKey("/Kids", QPDFObjectHandle::newArray(found->second));
    node.replaceKey("/Count", QPDFObjectHandle::newInteger(std::ssize(found->second)));
  }
  mended.remade = std::ssize(orphans);
  if (!withLostKids.empty() || mended.remade + mended.dropped + mended.skipped > 0) {
    pdf.updateAllPagesCache();
  }
  return mended;
}

// Tells in one line what was repaired while reading the document, the first fault first, and then
// keeps the tree as repaired for a save.
void ReportRepairs(QPDF& pdf, std::vector<std::string> faults) {
  for (const QPDFExc& repair : pdf.getWarnings()) faults.push_back(repair.getMessageDetail());
  if (faults.empty()) return;
  Report("tezra-host: warning: " + pdf.getFilename() + " is damaged; it is read as repaired (" +
         std::to_string(faults.size()) + (faults.size() == 1 ? " fault" : " faults") +
         ", the first: " + faults.front() + ").");
  if (!pdf.getAllPages().empty()) FlattenPageTree(pdf);
  pdf.getWarnings();
}

// Lists the pages as libqpdf does, after mending what it cannot: a lost root or node whose pages
// are still there, and nodes that hold themselves. Raises when they still cannot be listed.
void ListPages(QPDF& pdf, std::vector<std::string> faults, const std::string& failure) {
  std::string fault;
  try {
    QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
    QPDFObjectHandle claimed = ValueAt(root, "/Count");
    const bool lost = !root.isDictionary();
    const bool remade = lost && RemakeLostRoot(pdf, root);
    if (remade) root = pdf.getRoot().getKey("/Pages");
    const MendedNodes mended = lost ? MendedNodes() : MendNodes(pdf, root);
    const char* found = FaultOfPageTree(root);
    if (!found) {
      const auto count = std::ssize(pdf.getAllPages());
      if (lost) {
        faults.insert(faults.begin(), remade
                                          ? "its page tree is lost; its " + std::to_string(count) +
                                                " pages are found by their objects, in the "
                                                "order of their numbers"
                                          : "its pages are missing");
      }
      if (mended.remade > 0) {
        faults.insert(faults.begin(), std::to_string(mended.remade) +
                                          (mended.remade == 1 ? " node" : " nodes") +
                                          " of its page tree cannot be read; their pages are "
                                          "found by their objects");
      }
      if (mended.emptied > 0) {
        faults.insert(faults.begin(), std::to_string(mended.emptied) +
                                          (mended.emptied == 1 ? " page cannot be read and is"
                                                               : " pages cannot be read and are") +
                                          " left empty");
      }
      if (mended.skipped > 0) {
        faults.insert(faults.begin(), std::to_string(mended.skipped) +
                                          (mended.skipped == 1 ? " entry" : " entries") +
                                          " of its page tree " +
                                          (mended.skipped == 1 ? "is" : "are") +
                                          " neither a page nor a node of pages, and " +
                                          (mended.skipped == 1 ? "is" : "are") + " skipped");
      }
      if (mended.dropped > 0) {
        faults.insert(faults.begin(), "its page tree holds a node of pages within itself; " +
                                          std::to_string(mended.dropped) +
                                          (mended.dropped == 1 ? " place is" : " places are") +
                                          " left out");
      }
      if (claimed.isInteger() && claimed.getIntValue() > count) {
        const int64_t gone = claimed.getIntValue() - count;
        faults.insert(faults.begin(), std::to_string(gone) + " of the " +
                                          std::to_string(claimed.getIntValue()) +
                                          " pages that it counts cannot be read and are lost");
      }
      ReportRepairs(pdf, std::move(faults));
      // Other readers take the number of pages from the root, where a damaged file may lack it.
      root = pdf.getRoot().getKey("/Pages");
      if (!root.isDictionary()) return;
      QPDFObjectHandle written = root.getKey("/Count");
      if (!written.isInteger() || written.getIntValue() != count) {
        root.replaceKey("/Count", QPDFObjectHandle::newInteger(count));
      }
      return;
    }
    fault = found;
  } catch (const std::exception& error) {
    const auto* qpdfError = dynamic_cast<const QPDFExc*>(&error);
    fault = qpdfError ? qpdfError->getMessageDetail() : error.what();
  }
  Raise(kErrorDamagedDocument, failure + pdf.getFilename() + ": it is damaged (" + fault + ").");
}

// The count of an unlisted tree's root, read again only after a change of the document, since a
// script may have changed the root's objects since they were found sound.
std::optional<int32_t> CountOfRoot(PDDoc doc) {
  const uint64_t now = CosDocOf(doc).changeCount();
  if (doc->pageCountAt == now) return doc->pageCount;
  const std::optional<Node> root = NodeOf(PageTreeOf(doc));
  doc->pageCount.reset();
  if (root && root->count <= std::numeric_limits<int32_t>::max()) doc->pageCount = root->count;
  doc->pageCountAt = now;
  return doc->pageCount;
}

}  // namespace

void CheckPageTree(PDDoc doc, std::vector<std::string> faults) {
  QPDF& pdf = doc->objects->pdf();
  auto packed = std::make_shared<PackedObjects>(pdf);
  if (faults.empty() && IsSoundPageTree(*packed, pdf.getRoot().getKey("/Pages"))) {
    doc->pagesUnlisted = true;
    doc->packed = std::move(packed);
    return;
  }
  ListPages(pdf, std::move(faults), "Cannot open ");
}

const std::vector<QPDFObjectHandle>& PagesOf(PDDoc doc) {
  _t_CosDoc& objects = CosDocOf(doc);
  QPDF& pdf = objects.pdf();
  // A fault among the pages that were left unread is found now.
  if (std::exchange(doc->pagesUnlisted, false)) {
    // Listing may mend the tree, after which the file no longer tells what the pages hold.
    doc->packed.reset();
    ListPages(pdf, {}, "Cannot read the pages of ");
    doc->pages.reset();
  } else if (doc->pagesListedAt != objects.objectEdits()) {
    // An edit through the object operations may have changed the tree, which is then read anew.
    objects.WriteDeferredEdits();
    pdf.updateAllPagesCache();
    doc->pages.reset();
  }
  doc->pagesListedAt = objects.objectEdits();
  if (!doc->pages) doc->pages = pdf.getAllPages();
  return *doc->pages;
}

PDPage PageAt(PDDoc doc, int32_t number) {
  QPDFObjectHandle page;
  const uint64_t now = CosDocOf(doc).changeCount();
  if (Live(doc).pagesUnlisted) {
    const auto& found = doc->lastFound;
    if (found && found->number == number && found->changeCount == now) return found->page;
    page = PageByCounts(doc, number);
  }
  if (!page.isInitialized()) {
    const auto& pages = PagesOf(doc);
    if (number < 0 || number >= std::ssize(pages)) {
      Raise(kErrorNoSuchPage, "The document has no page " + std::to_string(number) + ".");
    }
    page = pages[number];
  }
  const QPDFObjGen id = page.getObjGen();
  _t_PDPage& record =
      doc->pageRecords.try_emplace(id, _t_PDPage{.doc = doc, .id = id}).first->second;
  record.lastNumber = number;
  if (doc->pagesUnlisted) doc->lastFound = {number, now, &record};
  return &record;
}

QPDFObjGen PageIdAt(PDDoc doc, int32_t number) {
  if (Live(doc).pagesUnlisted) {
    QPDFObjectHandle page = PageByCounts(doc, number, false);
    if (page.isIndirect()) return page.getObjGen();
  }
  return DictionaryOf(PageAt(doc, number)).getObjGen();
}

QPDFObjectHandle DictionaryOf(PDPage page) {
  return CosDocOf(Deref(page).doc).pdf().getObject(page->id);
}

QPDFObjectHandle PageValuesOf(PDPage page) {
  QPDFObjectHandle dictionary = DictionaryOf(page);
  return ValuesOf(page->doc, dictionary);
}

int32_t PageNumberOf(PDDoc doc, const QPDFObjectHandle& object) {
  if (Live(doc).pagesUnlisted) {
    if (const auto number = NumberByParents(PageTreeOf(doc), object)) return *number;
  }
  const auto& pages = PagesOf(doc);
  const auto found = std::ranges::find(pages, object.getObjGen(), &QPDFObjectHandle::getObjGen);
  return found != pages.end() ? found - pages.begin() : -1;
}

int32_t HostDocument_GetPageCount(PDDoc doc) {
  if (Live(doc).pagesUnlisted) {
    if (const std::optional<int32_t> count = CountOfRoot(doc)) return *count;
  }
  return PagesOf(doc).size();
}

PDPage HostDocument_AcquirePage(PDDoc doc, int32_t number) { return PageAt(doc, number); }

// A page's record lasts as long as its document's, so there is nothing to count.
void HostDocument_RetainPage(PDPage page) { Live(Deref(page).doc); }
void HostDocument_ReleasePage(PDPage) {}

CosObj HostDocument_PageGetObject(PDPage page) {
  return HandleOf(CosDocOf(Deref(page).doc), DictionaryOf(page));
}

PDDoc HostDocument_PageGetDocument(PDPage page) { return &Live(Deref(page).doc); }

int32_t HostDocument_GetPageNumber(PDPage page) {
  // Pages move only once they have been listed, or through edits of their objects.
  if (Live(Deref(page).doc).pagesUnlisted && CosDocOf(page->doc).objectEdits() == 0) {
    return page->lastNumber;
  }
  if (page->doc->pagesUnlisted) return PageNumberOf(page->doc, DictionaryOf(page));
  const auto& pages = PagesOf(Deref(page).doc);
  const bool unmoved =
      page->lastNumber < pages.size() && pages[page->lastNumber].getObjGen() == page->id;
  return unmoved ? page->lastNumber : PageNumberOf(page->doc, DictionaryOf(page));
}

int32_t HostDocument_PageNumberFromObject(CosObj object) {
  const PDDoc doc = HostDocument_DocFromCosDocument(DocumentOf(object));
  return doc ? PageNumberOf(doc, ObjectOf(object)) : -1;
}

}  // namespace host
