// Deletes, moves, makes and copies pages.
//
// Every change writes the page tree anew as one flat list, so that it costs the same whatever
// the tree looked like, and the outline and destinations never lead to a page that has gone.
#include <algorithm>
#include <map>
#include <memory>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <set>
#include <utility>

#include "core/error.h"
#include "core/interrupts.h"
#include "core/progress_steps.h"
#include "pdf/carried_destinations.h"
#include "pdf/destinations.h"
#include "pdf/document.h"
#include "pdf/name_tree.h"
#include "pdf/objects.h"
#include "pdf/page_geometry.h"
#include "pdf/page_label_edits.h"
#include "pdf/walk.h"
#include "tezra/host/document.h"
#include "tezra/numbers.h"
#include "viewer/notifications.h"

namespace host {
namespace {

using Pages = std::vector<QPDFObjectHandle>;
// What takes the place of a page that leaves: another page, or the null object for none.
using Successors = std::map<QPDFObjGen, QPDFObjectHandle>;

void RequireRange(const char* what, int32_t first, int32_t last, int32_t count) {
  if (first > last)
    Raise(kErrorBadParameter, std::string("The range of ") + what + " is reversed.");
  if (first < 0 || last >= count) {
    Raise(kErrorNoSuchPage, std::string("The document has no page ") +
                                std::to_string(first < 0 ? first : last) + " among " + what + ".");
  }
}

// Writes the tree as the flat list `pages`, of which `joining` are new to it. Once written, the
// list is the document's own and only these operations change it, so that a change then costs
// what the pages that join or leave it cost, not what the whole tree does.
void SetPages(PDDoc doc, Pages pages, const Pages& joining = {}) {
  _t_CosDoc& objects = CosDocOf(doc);
  QPDF& pdf = objects.pdf();
  QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
  const auto writeKids = [doc, root] {
    QPDFObjectHandle node = root;
    node.replaceKey("/Kids", QPDFObjectHandle::newArray(*doc->pages));
    doc->flatKids = node.getKey("/Kids");
  };
  if (doc->flatKids.isInitialized() && root.getKey("/Kids").isSameObjectAs(doc->flatKids)) {
    for (QPDFObjectHandle page : joining) page.replaceKey("/Parent", root);
    doc->pages = std::move(pages);
    objects.DeferPageKids(writeKids);
  } else {
    // Attributes that pages inherit from the nodes that are about to go.
    pdf.updateAllPagesCache();
    pdf.pushInheritedAttributesToPage();
    for (QPDFObjectHandle& page : pages) page.replaceKey("/Parent", root);
    doc->pages = std::move(pages);
    objects.DeferPageKids(nullptr);
    writeKids();
  }
  root.replaceKey("/Count", QPDFObjectHandle::newInteger(std::ssize(*doc->pages)));
  objects.NotePagesChanged();
  objects.NoteChange();
}

}  // namespace

// Where a destination that leads to a page is kept: a link's or outline item's /Dest or /A, the
// catalog's /OpenAction, or an entry of the named destinations.
struct PageUse {
  enum class Kind { kEntry, kNamedInTree, kNamedInDictionary };
  Kind kind = Kind::kEntry;
  QPDFObjectHandle holder;  // The owner, the tree's node or the dictionary of names.
  std::string key;          // The owner's key, or the name.
  QPDFObjectHandle array;   // The destination itself, whose first item is the page.
  QPDFObjGen page;          // The page that holds a link; its links leave with it.
};

// Every destination by the page that it leads to, found once and kept while only changes of pages
// touch the document, so that such a change costs what the destinations of its own pages cost.
struct PageUses {
  uint32_t serial = 0;  // Of the objects, and their count of changes, when it was last true.
  uint64_t changes = 0;
  std::multimap<QPDFObjGen, PageUse> byPage;
  std::set<QPDFObjGen> gone;  // Pages that have left, whose links need no mending.
};

namespace {

void AddUse(PageUses& uses, PageUse use) {
  if (!use.array.isArray() || use.array.getArrayNItems() == 0) return;
  QPDFObjectHandle target = use.array.getArrayItem(0);
  if (target.isIndirect()) uses.byPage.emplace(target.getObjGen(), std::move(use));
}

// The destination of a link, bookmark or action dictionary.
void AddOwner(PDDoc doc, PageUses& uses, QPDFObjectHandle owner, QPDFObjGen page = {}) {
  if (!owner.isDictionary()) return;
  if (owner.hasKey("/Dest")) {
    AddUse(uses, {.holder = owner,
                  .key = "/Dest",
                  .array = ResolveDestination(doc, owner.getKey("/Dest")),
                  .page = page});
  }
  QPDFObjectHandle action = owner.getKey("/A");
  if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo")) {
    AddUse(uses, {.holder = owner,
                  .key = "/A",
                  .array = ResolveDestination(doc, action.getKey("/D")),
                  .page = page});
  }
}

PageUses FindPageUses(PDDoc doc) {
  PageUses uses;
  for (QPDFObjectHandle page : PagesOf(doc)) {
    RaiseIfStopRequested();
    QPDFObjectHandle annotations = page.getKey("/Annots");
    if (!annotations.isArray()) continue;
    for (const QPDFObjectHandle& annotation : annotations.aitems()) {
      AddOwner(doc, uses, annotation, page.getObjGen());
    }
  }
  Visited visited;
  std::vector<QPDFObjectHandle> pending{ValueAt(CatalogOf(doc), "/Outlines").getKey("/First")};
  while (!pending.empty()) {
    QPDFObjectHandle item = pending.back();
    pending.pop_back();
    if (!item.isDictionary() || !visited.Enter(item)) continue;
    AddOwner(doc, uses, item);
    pending.push_back(item.getKey("/Next"));
    pending.push_back(item.getKey("/First"));
  }
  const auto named = [](QPDFObjectHandle value) {
    return value.isDictionary() ? value.getKey("/D") : value;
  };
  ForEachEntry(NameTreeOf(doc, "/Dests"), [&](const QPDFObjectHandle& node, const std::string& key,
                                              const QPDFObjectHandle& value) {
    AddUse(
        uses,
        {.kind = PageUse::Kind::kNamedInTree, .holder = node, .key = key, .array = named(value)});
  });
  QPDFObjectHandle dictionary = ValueAt(CatalogOf(doc), "/Dests");
  if (dictionary.isDictionary()) {
    for (const auto& [key, value] : dictionary.getDictAsMap()) {
      AddUse(uses, {.kind = PageUse::Kind::kNamedInDictionary,
                    .holder = dictionary,
                    .key = key,
                    .array = named(value)});
    }
  }
  QPDFObjectHandle catalog = CatalogOf(doc);
  QPDFObjectHandle open = catalog.getKey("/OpenAction");
  if (open.isArray()) {
    AddUse(uses, {.holder = catalog, .key = "/OpenAction", .array = open});
  } else if (open.isDictionary() && open.getKey("/S").isNameAndEquals("/GoTo")) {
    AddUse(uses, {.holder = catalog,
                  .key = "/OpenAction",
                  .array = ResolveDestination(doc, open.getKey("/D"))});
  }
  return uses;
}

PageUses& PageUsesOf(PDDoc doc) {
  const _t_CosDoc& objects = CosDocOf(doc);
  std::shared_ptr<PageUses>& uses = doc->pageUses;
  if (!uses || uses->serial != objects.serial() || uses->changes != objects.changeCount()) {
    uses = std::make_shared<PageUses>(FindPageUses(doc));
    uses->serial = objects.serial();
  }
  return *uses;
}

// Links on the pages that stay, the outline, named destinations and the open action: those that
// lead to a page that left are sent to its successor, or removed when it has none. The uses are
// those of the document before its pages changed.
void MendDestinations(PDDoc doc, PageUses& uses, const Successors& successors) {
  if (successors.empty()) return;
  for (const auto& [page, successor] : successors) uses.gone.insert(page);
  bool changed = false;
  std::vector<std::pair<QPDFObjGen, PageUse>> moved;
  for (const auto& [page, successor] : successors) {
    const auto [first, last] = uses.byPage.equal_range(page);
    for (auto at = first; at != last; ++at) {
      PageUse& use = at->second;
      if (use.page.isIndirect() && uses.gone.contains(use.page)) continue;
      changed = true;
      if (QPDFObjectHandle(successor).isInitialized() && !QPDFObjectHandle(successor).isNull()) {
        use.array.setArrayItem(0, successor);
        moved.emplace_back(QPDFObjectHandle(successor).getObjGen(), std::move(use));
      } else if (use.kind == PageUse::Kind::kNamedInTree) {
        RemoveEntryFrom(use.holder, use.key);
      } else {
        use.holder.removeKey(use.key);
      }
    }
    uses.byPage.erase(first, last);
  }
  for (auto& [page, use] : moved) uses.byPage.emplace(page, std::move(use));
  if (changed) CosDocOf(doc).NoteChange();
}

// The information of a document made of another's pages, such as its title, is the other's.
void TakeInfo(PDDoc doc, PDDoc source) {
  QPDF& pdf = CosDocOf(doc).pdf();
  QPDFObjectHandle info = CosDocOf(source).pdf().getTrailer().getKey("/Info");
  if (!info.isDictionary() || pdf.getTrailer().hasKey("/Info")) return;
  QPDFObjectHandle copy = DeepCopy(info, pdf);
  pdf.getTrailer().replaceKey("/Info", copy.isIndirect() ? copy : pdf.makeIndirectObject(copy));
  CosDocOf(doc).NoteChange();
}

// Raises kErrorCancelled, before the document has changed, when the user stops. The copies of
// another document's pages bring their destinations along.
Pages CopyPages(PDDoc doc, PDDoc source, int32_t first, int32_t count, ProgressSteps& steps) {
  const Pages& from = PagesOf(source);
  if (count < 1) Raise(kErrorBadParameter, "At least one page is to be copied.");
  RequireRange("the source's pages", first, first + count - 1, std::ssize(from));
  QPDF& pdf = CosDocOf(doc).pdf();
  QPDF& sourcePdf = CosDocOf(source).pdf();
  // libqpdf walks the tree as it stands.
  CosDocOf(source).WriteDeferredEdits();
  // A copy is to draw what its page draws with what that inherits from the nodes above it.
  sourcePdf.pushInheritedAttributesToPage();
  if (&sourcePdf == &pdf) {
    Pages copies;
    for (int32_t i = first; i < first + count; ++i) {
      copies.push_back(QPDFPageObjectHelper(from[i]).shallowCopyPage().getObjectHandle());
      steps.StepOrRaise();
    }
    return copies;
  }
  const Pages originals(from.begin() + first, from.begin() + first + count);
  Pages copies;
  for (const QPDFObjectHandle& original : originals) {
    copies.push_back(pdf.copyForeignObject(original));
    steps.StepOrRaise();
  }
  CarryDestinations(doc, source, originals, copies);
  return copies;
}

// The uses found stay true through the change of pages that has just been made and mended.
void KeepPageUses(PDDoc doc) {
  if (doc->pageUses) doc->pageUses->changes = CosDocOf(doc).changeCount();
}

// The names of pages that left name nothing, as though their objects had been freed; the
// plug-in that hears of the deletion removes such names.
void ForgetNamedPages(PDDoc doc, const Successors& gone) {
  QPDFObjectHandle tree = NameTreeOf(doc, "/Pages");
  if (tree.isNull()) return;
  NameTreeEntries entries = EntriesOf(tree);
  bool changed = false;
  for (auto& [name, page] : entries) {
    if (page.isIndirect() && gone.contains(page.getObjGen())) {
      page = QPDFObjectHandle::newNull();
      changed = true;
    }
  }
  if (changed) {
    SetEntries(tree, entries);
    CosDocOf(doc).NoteChange();
  }
}

}  // namespace

void HostDocument_DeletePages(PDDoc doc, int32_t first, int32_t last,
                              const ProgressMonitor* monitor, void* monitorData) {
  ProgressSteps steps(monitor, monitorData, nullptr, nullptr, 1);
  Pages pages = PagesOf(doc);
  RequireRange("pages to delete", first, last, std::ssize(pages));
  if (last - first + 1 >= std::ssize(pages)) {
    Raise(kErrorBadParameter, "A document keeps at least one page.");
  }
  Successors successors;
  for (int32_t i = first; i <= last; ++i) {
    successors[pages[i].getObjGen()] = QPDFObjectHandle::newNull();
  }
  PageLabelRuns labels(doc, static_cast<int32_t>(pages.size()));
  labels.Remove(first, last);
  pages.erase(pages.begin() + first, pages.begin() + (last + 1));
  PageUses& uses = PageUsesOf(doc);
  SetPages(doc, std::move(pages));
  labels.Write();
  MendDestinations(doc, uses, successors);
  ForgetNamedPages(doc, successors);
  KeepPageUses(doc);
  steps.Step();
  Broadcast<Notification::kDocDidDeletePages>(doc, first, last, kNoError);
}

void HostDocument_MovePage(PDDoc doc, int32_t after, int32_t number) {
  Pages pages = PagesOf(doc);
  const int32_t count = std::ssize(pages);
  RequireRange("pages to move", number, number, count);
  if (after < -1 || after >= count) Raise(kErrorNoSuchPage, "There is no page to move it after.");
  if (after == number) return;
  QPDFObjectHandle page = pages[number];
  pages.erase(pages.begin() + number);
  const int32_t position = after < number ? after + 1 : after;
  pages.insert(pages.begin() + position, page);
  PageLabelRuns labels(doc, count);
  labels.Move(number, position);
  SetPages(doc, std::move(pages));
  labels.Write();
  Broadcast<Notification::kDocDidMovePages>(doc, number, position);
}

PDPage HostDocument_CreatePage(PDDoc doc, int32_t after, QSFixedRect mediaBox) {
  Pages pages = PagesOf(doc);
  const int32_t position = std::clamp(after + 1, 0, static_cast<int32_t>(pages.size()));
  QPDF& pdf = CosDocOf(doc).pdf();
  QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
  page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
  page.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
  const Box box{FixedToDouble(mediaBox.left), FixedToDouble(mediaBox.bottom),
                FixedToDouble(mediaBox.right), FixedToDouble(mediaBox.top)};
  page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(
                                   std::vector{QPDFObjectHandle::newReal(box.left, 4, true),
                                               QPDFObjectHandle::newReal(box.bottom, 4, true),
                                               QPDFObjectHandle::newReal(box.right, 4, true),
                                               QPDFObjectHandle::newReal(box.top, 4, true)}));
  const Pages joining{pdf.makeIndirectObject(page)};
  PageLabelRuns labels(doc, static_cast<int32_t>(pages.size()));
  labels.Insert(position, 1);
  pages.insert(pages.begin() + position, joining.front());
  SetPages(doc, std::move(pages), joining);
  labels.Write();
  Broadcast<Notification::kDocDidInsertPages>(doc, position, position, kNoError);
  return PageAt(doc, position);
}

void HostDocument_InsertPages(PDDoc doc, int32_t after, PDDoc source, int32_t first, int32_t count,
                              const ProgressMonitor* monitor, void* monitorData, CancelProc cancel,
                              void* cancelData) {
  Pages pages = PagesOf(doc);
  if (after < -1 || after >= std::ssize(pages)) {
    Raise(kErrorNoSuchPage, "There is no page to insert after.");
  }
  ProgressSteps steps(monitor, monitorData, cancel, cancelData, count);
  Pages copies = CopyPages(doc, source, first, count, steps);
  if (pages.empty()) TakeInfo(doc, source);
  PageLabelRuns labels(doc, static_cast<int32_t>(pages.size()));
  labels.Insert(after + 1, static_cast<int32_t>(copies.size()), source, first);
  pages.insert(pages.begin() + (after + 1), copies.begin(), copies.end());
  SetPages(doc, std::move(pages), copies);
  labels.Write();
  Broadcast<Notification::kDocDidInsertPages>(doc, after + 1, after + count, kNoError);
}

void HostDocument_ReplacePages(PDDoc doc, int32_t number, PDDoc source, int32_t first,
                               int32_t count, const ProgressMonitor* monitor, void* monitorData,
                               CancelProc cancel, void* cancelData) {
  Pages pages = PagesOf(doc);
  RequireRange("pages to replace", number, number + count - 1, std::ssize(pages));
  ProgressSteps steps(monitor, monitorData, cancel, cancelData, count);
  Pages copies = CopyPages(doc, source, first, count, steps);
  Successors successors;
  for (int32_t i = 0; i < count; ++i) {
    successors[pages[number + i].getObjGen()] = copies[i];
    pages[number + i] = copies[i];
  }
  PageUses& uses = PageUsesOf(doc);
  PageLabelRuns labels(doc, static_cast<int32_t>(pages.size()));
  labels.Remove(number, number + count - 1);
  labels.Insert(number, count, source, first);
  SetPages(doc, std::move(pages), copies);
  labels.Write();
  MendDestinations(doc, uses, successors);
  KeepPageUses(doc);
  Broadcast<Notification::kDocDidReplacePages>(doc, number, number + count - 1, kNoError);
}

}  // namespace host
