// Reads and edits name trees.
#include "pdf/name_tree.h"

#include <algorithm>
#include <list>
#include <optional>
#include <set>
#include <vector>

#include "core/error.h"
#include "core/plugin_call.h"
#include "pdf/objects.h"
#include "pdf/walk.h"
#include "tezra/host/document.h"

namespace host {

// Where a key belongs in a tree that is edited in place.
struct NameTreePlace {
  QPDFObjectHandle kids;  // Null when the root holds the entries.
  int kid = 0;
  QPDFObjectHandle names;
  int entry = 0;  // The first whose key is not before the key looked for.
  bool found = false;
};

namespace {

QPDFObjectHandle RootOf(PDNameTree tree) { return ObjectOf(tree, CosType::kDict); }

std::string KeyOf(const char* bytes, size_t size) {
  Require(bytes || size == 0);
  return {bytes, bytes + size};
}

QPDFObjectHandle EnsureDictionary(_t_CosDoc& objects, QPDFObjectHandle owner,
                                  const std::string& key) {
  if (!owner.getKey(key).isDictionary()) {
    owner.replaceKey(key, objects.pdf().makeIndirectObject(QPDFObjectHandle::newDictionary()));
    objects.NoteChange();
  }
  return owner.getKey(key);
}

// The value as a container of the document would store it; raises for one that it cannot hold.
QPDFObjectHandle Storable(CosDoc objects, CosObj value) {
  const CosObj holder = HostObjects_NewArray(objects, kDirect);
  HostObjects_ArrayPut(holder, 0, value);
  QPDFObjectHandle stored = ObjectOf(holder).getArrayItem(0);
  ForgetHandle(holder);
  return stored;
}

uint64_t s_readings = 0;

// Visits the string keys of the tree's nodes, with their values and the node that holds them, in
// the order of the nodes.
template <class Visit>
void ForEachItem(const QPDFObjectHandle& tree, Visit visit) {
  ++s_readings;
  Visited visited;
  for (QPDFObjectHandle node : Reachable(tree, "/Kids")) {
    QPDFObjectHandle names = node.getKey("/Names");
    if (!names.isArray() || !visited.Enter(names)) continue;
    auto items = names.getArrayAsVector();
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
      if (items[i].isString()) visit(node, items[i], items[i + 1]);
    }
  }
}

// Trees are edited in place where they have at most two levels in order, as this file writes
// them: a root that holds the entries, or a root whose kids are leaves of at most this many.
constexpr int kLeafEntries = 64;

std::string TextAt(QPDFObjectHandle names, int entry) {
  QPDFObjectHandle key = names.getArrayItem(2 * entry);
  return key.isString() ? key.getStringValue() : std::string();
}

int EntryCount(QPDFObjectHandle names) { return names.getArrayNItems() / 2; }

// Whether a node's keys are strings in strictly increasing order, with a value each.
bool InOrder(QPDFObjectHandle names) {
  if (!names.isArray() || names.getArrayNItems() % 2 != 0) return false;
  std::string last;
  for (int i = 0; i < EntryCount(names); ++i) {
    if (!names.getArrayItem(2 * i).isString()) return false;
    std::string key = TextAt(names, i);
    if (i > 0 && !(last < key)) return false;
    last = std::move(key);
  }
  return true;
}

// A leaf's first and last keys; nothing unless they are as its own entries give them.
std::optional<std::pair<std::string, std::string>> LimitsOf(const QPDFObjectHandle& leaf) {
  QPDFObjectHandle limits = ValueAt(leaf, "/Limits");
  if (!limits.isArray() || limits.getArrayNItems() != 2) return std::nullopt;
  QPDFObjectHandle first = limits.getArrayItem(0), last = limits.getArrayItem(1);
  if (!first.isString() || !last.isString()) return std::nullopt;
  return std::pair(first.getStringValue(), last.getStringValue());
}

void SetLimits(QPDFObjectHandle leaf) {
  QPDFObjectHandle names = leaf.getKey("/Names");
  leaf.replaceKey("/Limits",
                  QPDFObjectHandle::newArray(
                      {names.getArrayItem(0), names.getArrayItem(names.getArrayNItems() - 2)}));
}

using Place = NameTreePlace;

// Nothing for a tree of another shape, or one whose order around the key is damaged; that one is
// read whole and written anew. The leaves that are `checked` were found in order before and have
// been edited only here since, and are not looked through again.
std::optional<Place> PlaceOf(QPDFObjectHandle root, const std::string& key,
                             const std::set<QPDFObjGen>& checked = {}) {
  Place place;
  if (!root.hasKey("/Kids")) {
    place.names = ValueAt(root, "/Names");
  } else {
    place.kids = root.getKey("/Kids");
    if (!place.kids.isArray() || place.kids.getArrayNItems() == 0 || root.hasKey("/Names")) {
      return std::nullopt;
    }
    // The first leaf whose last key is not before the key, or else the last leaf.
    int low = 0, high = place.kids.getArrayNItems() - 1;
    while (low < high) {
      const int middle = (low + high) / 2;
      const auto limits = LimitsOf(place.kids.getArrayItem(middle));
      if (!limits) return std::nullopt;
      if (limits->second < key) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    place.kid = low;
    QPDFObjectHandle leaf = place.kids.getArrayItem(low);
    const auto limits = LimitsOf(leaf);
    place.names = ValueAt(leaf, "/Names");
    if (leaf.isIndirect() && checked.contains(leaf.getObjGen())) {
      if (!limits || !place.names.isArray() || EntryCount(place.names) == 0) return std::nullopt;
    } else if (!limits || leaf.hasKey("/Kids") || !InOrder(place.names) ||
               EntryCount(place.names) == 0 || limits->first != TextAt(place.names, 0) ||
               limits->second != TextAt(place.names, EntryCount(place.names) - 1)) {
      return std::nullopt;
    }
    for (const int neighbour : {low - 1, low + 1}) {
      if (neighbour < 0 || neighbour >= place.kids.getArrayNItems()) continue;
      const auto next = LimitsOf(place.kids.getArrayItem(neighbour));
      if (!next ||
          (neighbour < low ? !(next->second < limits->first) : !(limits->second < next->first))) {
        return std::nullopt;
      }
    }
  }
  if (!place.kids.isArray() && !InOrder(place.names)) return std::nullopt;
  int low = 0, high = EntryCount(place.names);
  while (low < high) {
    const int middle = (low + high) / 2;
    if (TextAt(place.names, middle) < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  place.entry = low;
  place.found = low < EntryCount(place.names) && TextAt(place.names, low) == key;
  return place;
}

QPDFObjectHandle Slice(QPDFObjectHandle names, int first, int count) {
  std::vector<QPDFObjectHandle> items;
  for (int i = 2 * first; i < 2 * (first + count); ++i) items.push_back(names.getArrayItem(i));
  return QPDFObjectHandle::newArray(items);
}

QPDFObjectHandle NewLeaf(QPDF& pdf, const QPDFObjectHandle& names, int first, int count) {
  QPDFObjectHandle leaf = QPDFObjectHandle::newDictionary();
  leaf.replaceKey("/Names", Slice(names, first, count));
  SetLimits(leaf);
  return pdf.makeIndirectObject(leaf);
}

// Keeps the leaves, or a root that holds the entries, at most kLeafEntries long, splitting them
// in halves. Answers whether a leaf was split in two.
bool Split(QPDF& pdf, QPDFObjectHandle root, Place place) {
  const int count = EntryCount(place.names);
  if (count <= kLeafEntries) {
    if (place.kids.isArray()) SetLimits(place.kids.getArrayItem(place.kid));
    return false;
  }
  if (!place.kids.isArray()) {
    std::vector<QPDFObjectHandle> leaves;
    for (int first = 0; first < count; first += kLeafEntries / 2) {
      leaves.push_back(NewLeaf(pdf, place.names, first, std::min(kLeafEntries / 2, count - first)));
    }
    root.removeKey("/Names");
    root.replaceKey("/Kids", QPDFObjectHandle::newArray(leaves));
    return false;
  }
  QPDFObjectHandle leaf = place.kids.getArrayItem(place.kid);
  const int kept = count / 2;
  place.kids.insertItem(place.kid + 1, NewLeaf(pdf, place.names, kept, count - kept));
  leaf.replaceKey("/Names", Slice(place.names, 0, kept));
  SetLimits(leaf);
  return true;
}

void Erase(const QPDFObjectHandle& root, Place place) {
  place.names.eraseItem(2 * place.entry + 1);
  place.names.eraseItem(2 * place.entry);
  if (!place.kids.isArray()) return;
  if (EntryCount(place.names) > 0) return SetLimits(place.kids.getArrayItem(place.kid));
  place.kids.eraseItem(place.kid);
  if (place.kids.getArrayNItems() == 0) SetEntries(root, {});
}

}  // namespace

QPDFObjectHandle NameTreeOf(PDDoc doc, const std::string& key) {
  QPDFObjectHandle tree = ValueAt(CatalogOf(doc).getKey("/Names"), key);
  return tree.isDictionary() ? tree : QPDFObjectHandle::newNull();
}

QPDFObjectHandle EnsureNameTree(PDDoc doc, const std::string& key) {
  if (QPDFObjectHandle tree = NameTreeOf(doc, key); !tree.isNull()) return tree;
  _t_CosDoc& objects = CosDocOf(doc);
  const QPDFObjectHandle trees = EnsureDictionary(objects, CatalogOf(doc), "/Names");
  QPDFObjectHandle tree = EnsureDictionary(objects, trees, key);
  SetEntries(tree, {});
  return tree;
}

NameTreeEntries EntriesOf(const QPDFObjectHandle& tree) {
  NameTreeEntries entries;
  ForEachItem(tree, [&](const QPDFObjectHandle&, QPDFObjectHandle key, QPDFObjectHandle value) {
    entries.try_emplace(entries.end(), key.getStringValue(), value);
  });
  return entries;
}

const NameTreeEntries& KeptEntriesOf(PDDoc doc, QPDFObjectHandle tree) {
  static const NameTreeEntries kNone;
  if (!tree.isDictionary()) return kNone;
  // A list, so that a tree read later leaves the entries of the others where they are.
  struct Kept {
    uint64_t changeCount = 0;
    std::list<std::pair<QPDFObjectHandle, NameTreeEntries>> trees;
  };
  static auto& kept = *new std::map<PDDoc, Kept>;
  const uint64_t changeCount = CosDocOf(doc).changeCount();
  std::erase_if(kept, [](const auto& entry) { return !IsOpen(entry.first); });
  Kept& ofDoc = kept[doc];
  if (ofDoc.changeCount != changeCount) ofDoc = {.changeCount = changeCount, .trees = {}};
  auto found = std::ranges::find_if(
      ofDoc.trees, [&](const auto& read) { return read.first.isSameObjectAs(tree); });
  if (found == ofDoc.trees.end()) {
    found = ofDoc.trees.emplace(ofDoc.trees.end(), tree, EntriesOf(tree));
  }
  return found->second;
}

void SetEntries(QPDFObjectHandle tree, const NameTreeEntries& entries) {
  std::vector<QPDFObjectHandle> items;
  for (const auto& [key, value] : entries) {
    items.insert(items.end(), {QPDFObjectHandle::newString(key), value});
  }
  tree.replaceKey("/Names", QPDFObjectHandle::newArray(items));
  tree.removeKey("/Kids");
  tree.removeKey("/Limits");
}

void ForEachEntry(const QPDFObjectHandle& tree,
                  const std::function<void(const QPDFObjectHandle& node, const std::string& key,
                                           const QPDFObjectHandle& value)>& visit) {
  ForEachItem(
      tree, [&](const QPDFObjectHandle& node, QPDFObjectHandle key, const QPDFObjectHandle& value) {
        visit(node, key.getStringValue(), value);
      });
}

void RemoveEntryFrom(QPDFObjectHandle node, const std::string& key) {
  QPDFObjectHandle names = node.getKey("/Names");
  if (!names.isArray()) return;
  int first = -1;
  int last = -1;
  for (int i = 0; i + 1 < names.getArrayNItems(); i += 2) {
    QPDFObjectHandle item = names.getArrayItem(i);
    if (item.isString() && item.getStringValue() == key) {
      names.eraseItem(i + 1);
      names.eraseItem(i);
      i -= 2;
    } else if (item.isString()) {
      if (first < 0) first = i;
      last = i;
    }
  }
  if (!node.getKey("/Limits").isArray()) return;
  if (first < 0) {
    node.removeKey("/Limits");
  } else {
    node.replaceKey("/Limits", QPDFObjectHandle::newArray(std::vector{names.getArrayItem(first),
                                                                      names.getArrayItem(last)}));
  }
}

NameTreeEditor::NameTreeEditor(QPDF& pdf, const QPDFObjectHandle& tree) : pdf_(pdf), root_(tree) {}

Place NameTreeEditor::Locate(const std::string& key) {
  std::optional<Place> place = PlaceOf(root_, key, checked_);
  if (!place) {
    SetEntries(root_, EntriesOf(root_));
    checked_.clear();
    ++rewrites_;
    place = PlaceOf(root_, key);
  }
  // A root that holds many entries becomes leaves, so that it is not looked through each time.
  if (!place->kids.isArray() && EntryCount(place->names) > kLeafEntries) {
    Split(pdf_, root_, *place);
    ++rewrites_;
    place = PlaceOf(root_, key);
  }
  if (place->kids.isArray()) Trust(place->kids.getArrayItem(place->kid));
  return *place;
}

void NameTreeEditor::Trust(const QPDFObjectHandle& leaf) {
  if (leaf.isIndirect()) checked_.insert(leaf.getObjGen());
}

void NameTreeEditor::Put(const std::string& key, const QPDFObjectHandle& value) {
  Place place = Locate(key);
  if (place.found) {
    place.names.setArrayItem(2 * place.entry + 1, value);
  } else {
    place.names.insertItem(2 * place.entry, value);
    place.names.insertItem(2 * place.entry, QPDFObjectHandle::newString(key));
  }
  if (Split(pdf_, root_, place)) Trust(place.kids.getArrayItem(place.kid + 1));
}

bool NameTreeEditor::Has(const std::string& key) { return Locate(key).found; }

void NameTreeEditor::PutAll(const NameTreeEntries& entries) {
  if (entries.empty()) return;
  // The entries by the leaf that takes them, found before anything changes; -1 for the root.
  std::map<int, std::vector<NameTreeEntries::const_iterator>> byLeaf;
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    const int rewrites = rewrites_;
    Place place = Locate(entry->first);
    if (rewrites_ != rewrites) {
      byLeaf.clear();
      entry = entries.begin();
      Place first = Locate(entry->first);
      byLeaf[first.kids.isArray() ? first.kid : -1].push_back(entry);
      continue;
    }
    byLeaf[place.kids.isArray() ? place.kid : -1].push_back(entry);
  }
  // Each leaf's entries and those that join them, in order, the new value in place of the old.
  const auto merged = [](QPDFObjectHandle names, const auto& joining) {
    std::vector<QPDFObjectHandle> items;
    std::vector<QPDFObjectHandle> old = names.getArrayAsVector();
    size_t at = 0;
    for (const auto& entry : joining) {
      for (; at + 1 < old.size() && old[at].getStringValue() < entry->first; at += 2) {
        items.insert(items.end(), {old[at], old[at + 1]});
      }
      if (at + 1 < old.size() && old[at].getStringValue() == entry->first) {
        at += 2;
      }
      items.insert(items.end(), {QPDFObjectHandle::newString(entry->first), entry->second});
    }
    items.insert(items.end(), old.begin() + static_cast<std::ptrdiff_t>(std::min(at, old.size())),
                 old.end());
    return items;
  };
  if (const auto root = byLeaf.find(-1); root != byLeaf.end()) {
    root_.replaceKey("/Names",
                     QPDFObjectHandle::newArray(merged(root_.getKey("/Names"), root->second)));
    Locate(entries.begin()->first);
    return;
  }
  QPDFObjectHandle kids = root_.getKey("/Kids");
  std::vector<QPDFObjectHandle> newKids;
  bool grown = false;
  for (int kid = 0, count = kids.getArrayNItems(); kid < count; ++kid) {
    QPDFObjectHandle leaf = kids.getArrayItem(kid);
    const auto joining = byLeaf.find(kid);
    if (joining == byLeaf.end()) {
      newKids.push_back(leaf);
      continue;
    }
    const QPDFObjectHandle names =
        QPDFObjectHandle::newArray(merged(leaf.getKey("/Names"), joining->second));
    const int entryCount = EntryCount(names);
    const int each = entryCount <= kLeafEntries ? entryCount : kLeafEntries / 2;
    leaf.replaceKey("/Names", Slice(names, 0, each));
    SetLimits(leaf);
    newKids.push_back(leaf);
    for (int first = each; first < entryCount; first += each) {
      newKids.push_back(NewLeaf(pdf_, names, first, std::min(each, entryCount - first)));
      Trust(newKids.back());
      grown = true;
    }
  }
  if (grown) kids.setArrayFromVector(newKids);
}

uint64_t NameTreeReadings() { return s_readings; }

PDNameTree HostDocument_GetNameTree(PDDoc doc, QSAtom name) {
  return HandleOf(CosDocOf(doc), NameTreeOf(doc, NameOf(name)));
}

PDNameTree HostDocument_CreateNameTree(PDDoc doc, QSAtom name) {
  return HandleOf(CosDocOf(doc), EnsureNameTree(doc, NameOf(name)));
}

bool HostDocument_NameTreeIsValid(PDNameTree tree) { return ObjectOf(tree).isDictionary(); }

bool HostDocument_NameTreeGet(PDNameTree tree, const char* key, size_t size, CosObj* value) {
  const QPDFObjectHandle root = RootOf(tree);
  const CosDoc objects = DocumentOf(tree);
  // A plug-in's own file of objects is no document, and its trees are read for each look-up.
  NameTreeEntries unkept;
  const PDDoc doc = HostDocument_DocFromCosDocument(objects);
  const NameTreeEntries& entries = doc ? KeptEntriesOf(doc, root) : (unkept = EntriesOf(root));
  const auto found = entries.find(KeyOf(key, size));
  Deref(value) = found != entries.end() ? HandleOf(*objects, found->second) : CosObj();
  return found != entries.end();
}

void HostDocument_NameTreePut(PDNameTree tree, CosObj key, CosObj value) {
  _t_CosDoc& objects = *DocumentOf(tree);
  const std::string text = ObjectOf(key, CosType::kString).getStringValue();
  NameTreeEditor(objects.pdf(), RootOf(tree)).Put(text, Storable(&objects, value));
  objects.NoteChange();
}

void HostDocument_NameTreeRemove(PDNameTree tree, const char* key, size_t size) {
  QPDFObjectHandle root = RootOf(tree);
  _t_CosDoc& objects = *DocumentOf(tree);
  const std::string text = KeyOf(key, size);
  if (std::optional<Place> place = PlaceOf(root, text)) {
    if (!place->found) return;
    Erase(root, *place);
    // A root that holds many entries becomes leaves, so that it is not read whole each time.
    if (!place->kids.isArray()) Split(objects.pdf(), root, *place);
  } else {
    NameTreeEntries entries = EntriesOf(root);
    if (entries.erase(text) == 0) return;
    SetEntries(root, entries);
  }
  objects.NoteChange();
}

void HostDocument_EnumNameTree(PDNameTree tree, CosObjEnumProc visit, void* data) {
  Require(visit != nullptr);
  const CallUnderWay call(CallUnderWay::Into::kPlugin);
  // The keys are the tree's own string objects, so that listing again makes no new handles.
  struct Entry {
    std::string text;
    QPDFObjectHandle key;
    QPDFObjectHandle value;
  };
  std::vector<Entry> entries;
  ForEachItem(RootOf(tree),
              [&](const QPDFObjectHandle&, QPDFObjectHandle key, const QPDFObjectHandle& value) {
                entries.push_back({key.getStringValue(), key, value});
              });
  // Most trees are in order already. Of two equal keys the first counts.
  const auto before = [](const Entry& a, const Entry& b) { return a.text < b.text; };
  const auto notBefore = [&](const Entry& a, const Entry& b) { return !before(a, b); };
  if (std::ranges::adjacent_find(entries, notBefore) != entries.end()) {
    std::ranges::stable_sort(entries, before);
    const auto same = [](const Entry& a, const Entry& b) { return a.text == b.text; };
    entries.erase(std::ranges::unique(entries, same).begin(), entries.end());
  }

  const CosDoc objects = DocumentOf(tree);
  const PDDoc doc = HostDocument_DocFromCosDocument(objects);
  for (const Entry& entry : entries) {
    if (doc && !IsOpen(doc)) return;
    if (!visit(HandleOf(OpenCosDoc(objects), entry.key), HandleOf(*objects, entry.value), data)) {
      return;
    }
  }
}

}  // namespace host
