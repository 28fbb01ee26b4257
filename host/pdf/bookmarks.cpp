// The outline of a document, edited in place.
//
// An item's /Count holds how many of its descendants show when it is open: positive when it is,
// negative when it is not. Edits change the counts of the ancestors that show, so that a tree of
// any size stays right without a walk over it.
#include <map>
#include <optional>
#include <vector>

#include "core/error.h"
#include "core/fixed.h"
#include "core/interrupts.h"
#include "pdf/document.h"
#include "pdf/objects.h"
#include "pdf/walk.h"
#include "tezra/host/document.h"

namespace host {
namespace {

constexpr char kOutlines[] = "/Outlines";
constexpr char kParent[] = "/Parent";
constexpr char kFirst[] = "/First";
constexpr char kLast[] = "/Last";
constexpr char kPrev[] = "/Prev";
constexpr char kNext[] = "/Next";
constexpr char kCount[] = "/Count";
constexpr char kTitle[] = "/Title";

// The outline dictionary of a document that has none in its catalog yet.
struct UnlinkedRoot {
  QPDFObjectHandle item;
};

QPDFObjectHandle ItemOf(PDBookmark bookmark) {
  QPDFObjectHandle item = ObjectOf(bookmark);
  if (!item.isDictionary()) Raise(kErrorBadParameter, "The bookmark no longer exists.");
  return item;
}

_t_CosDoc& DocOf(PDBookmark bookmark) { return *DocumentOf(bookmark); }

CosObj Handle(PDBookmark relative, QPDFObjectHandle item) {
  return item.isDictionary() ? HandleOf(DocOf(relative), item) : CosObj();
}

QPDFObjectHandle Link(QPDFObjectHandle item, const char* key) {
  QPDFObjectHandle linked = item.getKey(key);
  return linked.isDictionary() ? linked : QPDFObjectHandle::newNull();
}

void SetLink(QPDFObjectHandle item, const char* key, QPDFObjectHandle target) {
  if (target.isDictionary()) {
    item.replaceKey(key, target);
  } else {
    item.removeKey(key);
  }
}

bool IsRoot(_t_CosDoc& objects, const QPDFObjectHandle& item) {
  if (item.isSameObjectAs(objects.pdf().getRoot().getKey(kOutlines))) return true;
  const QPDFObjectHandle& unlinked = objects.Keep<UnlinkedRoot>().item;
  return unlinked.isInitialized() && item.isSameObjectAs(unlinked);
}

int64_t CountOf(QPDFObjectHandle item) {
  QPDFObjectHandle count = item.getKey(kCount);
  return count.isInteger() ? count.getIntValue() : 0;
}

bool IsOpen(_t_CosDoc& objects, const QPDFObjectHandle& item) {
  return IsRoot(objects, item) || CountOf(item) > 0;
}

// How many descendants show while it is open.
int64_t ShownBelow(const QPDFObjectHandle& item) {
  const int64_t count = CountOf(item);
  return count < 0 ? -count : count;
}

// What its parent gains in shown descendants when it is linked.
int64_t Weight(_t_CosDoc& objects, const QPDFObjectHandle& item) {
  return 1 + (IsOpen(objects, item) ? ShownBelow(item) : 0);
}

void SetShownBelow(_t_CosDoc& objects, QPDFObjectHandle item, int64_t shown, bool open) {
  if (shown <= 0 && !IsRoot(objects, item)) {
    item.removeKey(kCount);
  } else {
    item.replaceKey(kCount, QPDFObjectHandle::newInteger(open ? shown : -shown));
  }
}

// Adds to the shown descendants of the item, and of its ancestors as far as they show it.
void AddShown(_t_CosDoc& objects, QPDFObjectHandle item, int64_t change) {
  Visited visited;
  while (item.isDictionary() && visited.Enter(item)) {
    const bool open = IsOpen(objects, item);
    SetShownBelow(objects, item, ShownBelow(item) + change, open);
    if (!open) return;
    item = Link(item, kParent);
  }
}

// Whether `item` is `other` or lies above it.
bool IsSelfOrAncestorOf(const QPDFObjectHandle& item, QPDFObjectHandle other) {
  Visited visited;
  for (; other.isDictionary() && visited.Enter(other); other = Link(other, kParent)) {
    if (other.isSameObjectAs(item)) return true;
  }
  return false;
}

// The item at the top of each item's way up through /Parent that is known to end, for a document's
// objects as they were at `changeCount`, so that a deep outline is not climbed on every step.
struct Tops {
  uint64_t changeCount = 0;
  std::map<QPDFObjGen, QPDFObjGen> top;
};

Tops& TopsOf(_t_CosDoc& objects) {
  Tops& tops = objects.Keep<Tops>();
  if (tops.changeCount != objects.changeCount()) tops = {objects.changeCount(), {}};
  return tops;
}

// None where the way up loops, or passes an item that is no object of its own.
std::optional<QPDFObjGen> TopOf(_t_CosDoc& objects, QPDFObjectHandle item) {
  Tops& tops = TopsOf(objects);
  std::vector<QPDFObjGen> way;
  std::optional<QPDFObjGen> top;
  Visited visited;
  while (!top) {
    if (!item.isIndirect() || !visited.Enter(item)) return std::nullopt;
    const QPDFObjGen number = item.getObjGen();
    if (const auto known = tops.top.find(number); known != tops.top.end()) {
      top = known->second;
      break;
    }
    way.push_back(number);
    QPDFObjectHandle up = Link(item, kParent);
    if (!up.isDictionary()) top = number;
    item = up;
  }
  for (const QPDFObjGen& number : way) tops.top[number] = *top;
  return top;
}

// Notes an edit made here, which changes no item's way up but that of `moved`, if given.
void NoteEdit(_t_CosDoc& objects, QPDFObjectHandle moved = QPDFObjectHandle::newNull()) {
  Tops& tops = TopsOf(objects);
  objects.NoteChange();
  if (moved.isIndirect() && !moved.hasKey(kFirst)) {
    tops.top.erase(moved.getObjGen());
  } else if (moved.isDictionary()) {
    tops.top.clear();  // Its descendants' tops change too.
  }
  tops.changeCount = objects.changeCount();
}

// A damaged file's /First or /Next may lead back to the item or above it, which would make the tree
// endless; such a link leads nowhere here. One whose /Parent is as it should be, from an item whose
// way up ends, cannot: it would make that way a loop.
QPDFObjectHandle Below(_t_CosDoc& objects, const QPDFObjectHandle& item, const char* key) {
  QPDFObjectHandle linked = Link(item, key);
  if (!linked.isDictionary()) return linked;
  QPDFObjectHandle parent = key == kNext ? Link(item, kParent) : item;
  if (parent.isDictionary() && !linked.isSameObjectAs(item) &&
      Link(linked, kParent).isSameObjectAs(parent) && TopOf(objects, item)) {
    return linked;
  }
  return IsSelfOrAncestorOf(linked, item) ? QPDFObjectHandle::newNull() : linked;
}

QPDFObjectHandle FirstChild(_t_CosDoc& objects, const QPDFObjectHandle& item) {
  return Below(objects, item, kFirst);
}

QPDFObjectHandle NextSibling(_t_CosDoc& objects, const QPDFObjectHandle& item) {
  return Below(objects, item, kNext);
}

// Where the /Last of an item with children is wrong, the last of those that follow the first.
QPDFObjectHandle LastChild(_t_CosDoc& objects, const QPDFObjectHandle& item) {
  QPDFObjectHandle child = FirstChild(objects, item);
  if (child.isNull()) return child;
  if (QPDFObjectHandle last = Below(objects, item, kLast); last.isDictionary()) return last;
  Visited visited;
  for (QPDFObjectHandle next = child; next.isDictionary() && visited.Enter(next);
       next = NextSibling(objects, next)) {
    child = next;
  }
  return child;
}

// An item's parent. Some writers leave out /Parent: the parent is then the item that holds it
// among its children, found from the root down.
QPDFObjectHandle ParentOf(_t_CosDoc& objects, const QPDFObjectHandle& item) {
  if (QPDFObjectHandle parent = Link(item, kParent); parent.isDictionary()) return parent;
  if (IsRoot(objects, item)) return QPDFObjectHandle::newNull();
  std::vector<QPDFObjectHandle> pending{objects.pdf().getRoot().getKey(kOutlines)};
  if (const QPDFObjectHandle& unlinked = objects.Keep<UnlinkedRoot>().item;
      unlinked.isInitialized()) {
    pending.push_back(unlinked);
  }
  Visited visited;
  while (!pending.empty()) {
    const QPDFObjectHandle holder = pending.back();
    pending.pop_back();
    for (QPDFObjectHandle child = FirstChild(objects, holder);
         child.isDictionary() && visited.Enter(child); child = NextSibling(objects, child)) {
      if (child.isSameObjectAs(item)) return holder;
      pending.push_back(child);
    }
  }
  return QPDFObjectHandle::newNull();
}

void RequireLoose(_t_CosDoc& objects, QPDFObjectHandle item, const QPDFObjectHandle& newParent) {
  Require(!item.hasKey(kParent) && !IsRoot(objects, item), "The bookmark is in a tree already.");
  // A loose item lies above another only as the top of its way up.
  const std::optional<QPDFObjGen> top = TopOf(objects, newParent);
  const bool holdsItself =
      top && item.isIndirect() ? *top == item.getObjGen() : IsSelfOrAncestorOf(item, newParent);
  Require(!holdsItself, "A bookmark cannot hold itself.");
}

// The root gets into the catalog with its first child.
void LinkRoot(_t_CosDoc& objects, const QPDFObjectHandle& parent) {
  QPDFObjectHandle& unlinked = objects.Keep<UnlinkedRoot>().item;
  if (!unlinked.isInitialized() || !parent.isSameObjectAs(unlinked)) return;
  objects.pdf().getRoot().replaceKey(kOutlines, parent);
  unlinked = QPDFObjectHandle();
}

// Puts a loose item between two siblings, either of which may be null.
void Insert(_t_CosDoc& objects, const QPDFObjectHandle& parent, QPDFObjectHandle item,
            QPDFObjectHandle prev, QPDFObjectHandle next) {
  RequireLoose(objects, item, parent);
  LinkRoot(objects, parent);
  item.replaceKey(kParent, parent);
  SetLink(item, kPrev, prev);
  SetLink(item, kNext, next);
  SetLink(prev.isDictionary() ? prev : parent, prev.isDictionary() ? kNext : kFirst, item);
  SetLink(next.isDictionary() ? next : parent, next.isDictionary() ? kPrev : kLast, item);
  AddShown(objects, parent, Weight(objects, item));
  NoteEdit(objects, item);
}

QPDFObjectHandle NewItem(_t_CosDoc& objects, const char* title, size_t size) {
  Require(title || size == 0);
  QPDFObjectHandle item = QPDFObjectHandle::newDictionary();
  item.replaceKey(kTitle, QPDFObjectHandle::newString({title, title + size}));
  return objects.pdf().makeIndirectObject(item);
}

void Unlink(_t_CosDoc& objects, QPDFObjectHandle item) {
  QPDFObjectHandle parent = ParentOf(objects, item);
  if (!parent.isDictionary()) return;
  QPDFObjectHandle prev = Link(item, kPrev);
  QPDFObjectHandle next = Link(item, kNext);
  if (prev.isDictionary()) {
    SetLink(prev, kNext, next);
  } else if (parent.getKey(kFirst).isSameObjectAs(item)) {
    SetLink(parent, kFirst, next);
  }
  if (next.isDictionary()) {
    SetLink(next, kPrev, prev);
  } else if (parent.getKey(kLast).isSameObjectAs(item)) {
    SetLink(parent, kLast, prev);
  }
  for (const char* key : {kParent, kPrev, kNext}) item.removeKey(key);
  AddShown(objects, parent, -Weight(objects, item));
  NoteEdit(objects, item);
}

}  // namespace

PDBookmark HostDocument_BookmarkFromPDFObject(CosObj object) {
  return ObjectOf(object).isDictionary() ? object : PDBookmark();
}

PDBookmark HostDocument_GetBookmarkRoot(PDDoc doc) {
  _t_CosDoc& objects = CosDocOf(doc);
  QPDFObjectHandle root = objects.pdf().getRoot().getKey(kOutlines);
  if (!root.isDictionary()) {
    QPDFObjectHandle& unlinked = objects.Keep<UnlinkedRoot>().item;
    if (!unlinked.isDictionary()) {
      unlinked = objects.pdf().makeIndirectObject(
          QPDFObjectHandle::parse("<< /Type /Outlines /Count 0 >>"));
    }
    root = unlinked;
  }
  return HandleOf(objects, root);
}

bool HostDocument_BookmarkIsValid(PDBookmark bookmark) { return ObjectOf(bookmark).isDictionary(); }

PDBookmark HostDocument_BookmarkGetParent(PDBookmark bookmark) {
  QPDFObjectHandle item = ItemOf(bookmark);
  QPDFObjectHandle parent = ParentOf(DocOf(bookmark), item);
  // Parents that lead back to the item would make the way up endless.
  const bool ends = TopOf(DocOf(bookmark), item) || !IsSelfOrAncestorOf(item, parent);
  return ends ? Handle(bookmark, parent) : CosObj();
}

PDBookmark HostDocument_BookmarkGetFirstChild(PDBookmark bookmark) {
  return Handle(bookmark, FirstChild(DocOf(bookmark), ItemOf(bookmark)));
}

PDBookmark HostDocument_BookmarkGetNext(PDBookmark bookmark) {
  return Handle(bookmark, NextSibling(DocOf(bookmark), ItemOf(bookmark)));
}

size_t HostDocument_BookmarkGetTitle(PDBookmark bookmark, char* buffer, size_t size) {
  QPDFObjectHandle title = ItemOf(bookmark).getKey(kTitle);
  const std::string bytes = title.isString() ? title.getStringValue() : std::string();
  if (buffer) bytes.copy(buffer, std::min(size, bytes.size()));
  return bytes.size();
}

void HostDocument_BookmarkSetTitle(PDBookmark bookmark, const char* bytes, size_t size) {
  Require(bytes || size == 0);
  ItemOf(bookmark).replaceKey(kTitle, QPDFObjectHandle::newString({bytes, bytes + size}));
  NoteEdit(DocOf(bookmark));
}

bool HostDocument_BookmarkIsOpen(PDBookmark bookmark) {
  return IsOpen(DocOf(bookmark), ItemOf(bookmark));
}

void HostDocument_BookmarkSetOpen(PDBookmark bookmark, bool open) {
  _t_CosDoc& objects = DocOf(bookmark);
  QPDFObjectHandle item = ItemOf(bookmark);
  const int64_t shown = ShownBelow(item);
  if (IsRoot(objects, item) || IsOpen(objects, item) == open || shown == 0) return;
  SetShownBelow(objects, item, shown, open);
  AddShown(objects, Link(item, kParent), open ? shown : -shown);
  NoteEdit(objects);
}

PDColorValueRec HostDocument_BookmarkGetColor(PDBookmark bookmark) {
  QPDFObjectHandle color = ItemOf(bookmark).getKey("/C");
  PDColorValueRec result{PDColorSpace::kRGB, {}};
  if (!color.isArray() || color.getArrayNItems() != 3) return result;
  for (int i = 0; i < 3; ++i) {
    QPDFObjectHandle component = color.getArrayItem(i);
    if (component.isNumber()) result.value[i] = NearestFixed(NumericValueOf(component));
  }
  return result;
}

void HostDocument_BookmarkSetColor(PDBookmark bookmark, const PDColorValueRec* color) {
  Require(Deref(color).space == PDColorSpace::kRGB, "A bookmark's colour is RGB.");
  QPDFObjectHandle components = QPDFObjectHandle::newArray();
  for (int i = 0; i < 3; ++i) components.appendItem(RealOf(color->value[i]));
  ItemOf(bookmark).replaceKey("/C", components);
  NoteEdit(DocOf(bookmark));
}

int32_t HostDocument_BookmarkGetStyle(PDBookmark bookmark) {
  QPDFObjectHandle flags = ItemOf(bookmark).getKey("/F");
  return flags.isInteger() ? flags.getIntValueAsInt() : 0;
}

void HostDocument_BookmarkSetStyle(PDBookmark bookmark, int32_t style) {
  ItemOf(bookmark).replaceKey("/F", QPDFObjectHandle::newInteger(style));
  NoteEdit(DocOf(bookmark));
}

PDAction HostDocument_BookmarkGetAction(PDBookmark bookmark) {
  QPDFObjectHandle item = ItemOf(bookmark);
  QPDFObjectHandle action = item.getKey("/A");
  // Most files give a bookmark only its destination: it goes there as a go-to action would.
  if (!action.isDictionary() && item.hasKey("/Dest")) {
    action = QPDFObjectHandle::newDictionary(
        {{"/S", QPDFObjectHandle::newName("/GoTo")}, {"/D", item.getKey("/Dest")}});
  }
  return Handle(bookmark, action);
}

void HostDocument_BookmarkSetAction(PDBookmark bookmark, PDAction action) {
  QPDFObjectHandle item = ItemOf(bookmark);
  QPDFObjectHandle dictionary = ObjectOf(action, CosType::kDict);
  Require(DocumentOf(action) == DocumentOf(bookmark), "The action is of another document.");
  item.removeKey("/Dest");
  item.replaceKey("/A", dictionary);
  NoteEdit(DocOf(bookmark));
}

PDBookmark HostDocument_BookmarkAddNewChild(PDBookmark parent, const char* title, size_t size) {
  _t_CosDoc& objects = DocOf(parent);
  QPDFObjectHandle item = NewItem(objects, title, size);
  HostDocument_BookmarkAddChild(parent, HandleOf(objects, item));
  return HandleOf(objects, item);
}

PDBookmark HostDocument_BookmarkAddNewSibling(PDBookmark bookmark, const char* title, size_t size) {
  _t_CosDoc& objects = DocOf(bookmark);
  QPDFObjectHandle before = ItemOf(bookmark);
  QPDFObjectHandle parent = ParentOf(objects, before);
  Require(parent.isDictionary(), "The bookmark is in no tree.");
  QPDFObjectHandle item = NewItem(objects, title, size);
  Insert(objects, parent, item, before, Link(before, kNext));
  return HandleOf(objects, item);
}

void HostDocument_BookmarkAddChild(PDBookmark parent, PDBookmark child) {
  _t_CosDoc& objects = DocOf(parent);
  Require(DocumentOf(child) == &objects, "The bookmark is of another document.");
  QPDFObjectHandle holder = ItemOf(parent);
  Insert(objects, holder, ItemOf(child), LastChild(objects, holder), QPDFObjectHandle::newNull());
}

void HostDocument_BookmarkAddPrev(PDBookmark bookmark, PDBookmark previous) {
  _t_CosDoc& objects = DocOf(bookmark);
  Require(DocumentOf(previous) == &objects, "The bookmark is of another document.");
  QPDFObjectHandle next = ItemOf(bookmark);
  QPDFObjectHandle parent = ParentOf(objects, next);
  Require(parent.isDictionary(), "The bookmark is in no tree.");
  Insert(objects, parent, ItemOf(previous), Link(next, kPrev), next);
}

void HostDocument_BookmarkUnlink(PDBookmark bookmark) { Unlink(DocOf(bookmark), ItemOf(bookmark)); }

void HostDocument_BookmarkDestroy(PDBookmark bookmark) {
  _t_CosDoc& objects = DocOf(bookmark);
  QPDFObjectHandle item = ItemOf(bookmark);
  Unlink(objects, item);
  if (IsRoot(objects, item)) {
    objects.pdf().getRoot().removeKey(kOutlines);
    objects.Keep<UnlinkedRoot>().item = QPDFObjectHandle();
  }
  // Each descendant once, however the file links them.
  std::vector<QPDFObjectHandle> doomed;
  Visited visited;
  for (std::vector pending{item}; !pending.empty();) {
    QPDFObjectHandle next = pending.back();
    pending.pop_back();
    if (!next.isDictionary() || !visited.Enter(next)) continue;
    RaiseIfStopRequested();
    doomed.push_back(next);
    pending.push_back(FirstChild(objects, next));
    if (!next.isSameObjectAs(item)) pending.push_back(NextSibling(objects, next));
  }
  for (QPDFObjectHandle& gone : doomed) {
    if (gone.isIndirect()) {
      objects.pdf().replaceObject(gone.getObjGen(), QPDFObjectHandle::newNull());
    } else {
      for (const std::string& key : gone.getKeys()) gone.removeKey(key);
    }
  }
  objects.NoteChange();
}

}  // namespace host
