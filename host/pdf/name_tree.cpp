// Reads and edits name trees.
#include "pdf/name_tree.h"

#include <algorithm>
#include <deque>
#include <list>
#include <optional>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/plugin_call.h"
#include "pdf/objects.h"
#include "pdf/walk.h"
#include "tezra/host/document.h"

namespace host {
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

// Trees are edited in place where they are in order on the way to the key, as this file writes
// them: each node below the root has limits, and holds at most kNodeEntries entries or kNodeKids
// kids, so that an edit reads and writes a few nodes of bounded size however large the tree grows.
// A leaf is written whole for each entry that comes into it, so it is kept small; a node of kids
// changes only when one of them splits, and the more it holds, the fewer levels a walk from the
// root goes down. A tree deeper than kMaxLevels is taken for damaged, since its kids may lead round
// in a circle.
constexpr int kNodeEntries = 32;
constexpr int kNodeKids = 128;
constexpr size_t kMaxLevels = 32;

// The keys of a node's entries, read in one pass over them; nothing unless they are strings in
// strictly increasing order, with a value each.
std::optional<std::vector<std::string>> KeysInOrder(std::vector<QPDFObjectHandle>& items) {
  if (items.size() % 2 != 0) return std::nullopt;
  std::vector<std::string> keys;
  keys.reserve(items.size() / 2);
  for (size_t i = 0; i < items.size(); i += 2) {
    if (!items[i].isString()) return std::nullopt;
    keys.push_back(items[i].getStringValue());
    if (keys.size() > 1 && !(keys[keys.size() - 2] < keys.back())) return std::nullopt;
  }
  return keys;
}

using Limits = std::pair<std::string, std::string>;

// A node's first and last keys as its limits give them; nothing unless they are two strings in
// order.
std::optional<Limits> LimitsOf(const QPDFObjectHandle& node) {
  QPDFObjectHandle limits = ValueAt(node, "/Limits");
  if (!limits.isArray() || limits.getArrayNItems() != 2) return std::nullopt;
  QPDFObjectHandle first = limits.getArrayItem(0), last = limits.getArrayItem(1);
  if (!first.isString() || !last.isString()) return std::nullopt;
  Limits both(first.getStringValue(), last.getStringValue());
  if (both.second < both.first) return std::nullopt;
  return both;
}

// What a node holds: its entries, two items each, or its kids; and how many it may hold.
struct Items {
  const char* key;
  int width;
  int capacity;
};
Items ItemsOf(QPDFObjectHandle node) {
  return node.hasKey("/Kids") ? Items{"/Kids", 1, kNodeKids} : Items{"/Names", 2, kNodeEntries};
}

int ItemCount(QPDFObjectHandle node) {
  const Items items = ItemsOf(node);
  return node.getKey(items.key).getArrayNItems() / items.width;
}

// Makes a node's limits its first and last keys; false where a kid's own limits cannot tell them.
bool SetLimits(QPDFObjectHandle node) {
  if (QPDFObjectHandle kids = node.getKey("/Kids"); kids.isArray()) {
    const auto first = LimitsOf(kids.getArrayItem(0));
    const auto last = LimitsOf(kids.getArrayItem(kids.getArrayNItems() - 1));
    if (!first || !last) return false;
    node.replaceKey("/Limits",
                    QPDFObjectHandle::newArray({QPDFObjectHandle::newString(first->first),
                                                QPDFObjectHandle::newString(last->second)}));
    return true;
  }
  QPDFObjectHandle names = node.getKey("/Names");
  node.replaceKey("/Limits",
                  QPDFObjectHandle::newArray(
                      {names.getArrayItem(0), names.getArrayItem(names.getArrayNItems() - 2)}));
  return true;
}

// Where a key belongs in a tree that is edited in place.
struct Place {
  std::vector<QPDFObjectHandle> nodes;  // From the root to the node that holds the entries.
  std::vector<int> kids;                // Where each node after the root lies among its parent's.
  QPDFObjectHandle names;
  std::vector<QPDFObjectHandle> items;  // Of names, which is written once from them.
  std::vector<std::string> keys;        // Of the items, in order.
  int entry = 0;                        // The first whose key is not before the key looked for.
  bool found = false;
};

// Finds the entry of the place's leaf for the key.
void Locate(Place& place, const std::string& key) {
  const auto at = std::ranges::lower_bound(place.keys, key);
  place.entry = static_cast<int>(at - place.keys.begin());
  place.found = at != place.keys.end() && *at == key;
}

// Whether the leaf of a place found for another key takes this one too: a root that holds the
// entries takes every key, and a leaf below it those from its first key to its last, since the
// leaves on the way to it were found in order.
bool Takes(const Place& place, const std::string& key) {
  return place.nodes.size() == 1 ||
         (!place.keys.empty() && place.keys.front() <= key && key <= place.keys.back());
}

// The limits of a node's kids, each read once however often a walk through the node asks for it.
class KidLimits {
 public:
  explicit KidLimits(const QPDFObjectHandle& kids) : kids_(kids) {}

  const std::optional<Limits>& operator[](int index) {
    for (const auto& [at, limits] : read_) {
      if (at == index) return limits;
    }
    return read_.emplace_back(index, LimitsOf(kids_.getArrayItem(index))).second;
  }

 private:
  QPDFObjectHandle kids_;
  std::deque<std::pair<int, std::optional<Limits>>> read_;
};

// A node's kid, and its limits.
struct Kid {
  int index;
  Limits limits;
};

// The kid whose keys take in the key: the first whose last key is not before it, or else the
// last. Nothing where the kids' limits around it are missing or out of order, or do not lie within
// `own`, the node's own limits, which a root has none of.
std::optional<Kid> KidFor(QPDFObjectHandle node, const std::string& key,
                          const std::optional<Limits>& own) {
  QPDFObjectHandle kids = node.getKey("/Kids");
  if (!kids.isArray() || kids.getArrayNItems() == 0 || node.hasKey("/Names")) return std::nullopt;
  KidLimits limitsOf(kids);
  const int last = kids.getArrayNItems() - 1;
  // Keys past the end of the tree, as where entries are added in order, need no search.
  if (!limitsOf[last]) return std::nullopt;
  int low = limitsOf[last]->second < key ? last : 0, high = last;
  while (low < high) {
    const int middle = (low + high) / 2;
    const auto& limits = limitsOf[middle];
    if (!limits) return std::nullopt;
    if (limits->second < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  const auto& limits = limitsOf[low];
  if (!limits) return std::nullopt;
  for (const int neighbour : {low - 1, low + 1}) {
    if (neighbour < 0 || neighbour > last) continue;
    const auto& next = limitsOf[neighbour];
    if (!next ||
        (neighbour < low ? !(next->second < limits->first) : !(limits->second < next->first))) {
      return std::nullopt;
    }
  }
  // The node's own limits are made from those of its first and last kids.
  const auto& first = limitsOf[0];
  if (!first) return std::nullopt;
  if (own && (first->first < own->first || own->second < limitsOf[last]->second)) {
    return std::nullopt;
  }
  return Kid{low, *limits};
}

// Nothing for a tree of another shape, or one whose order on the way to the key is damaged; that
// one is read whole and written anew.
std::optional<Place> PlaceOf(QPDFObjectHandle root, const std::string& key) {
  Place place{.nodes = {root}};
  std::optional<Limits> own;
  while (place.nodes.back().hasKey("/Kids")) {
    if (place.nodes.size() > kMaxLevels) return std::nullopt;
    const auto kid = KidFor(place.nodes.back(), key, own);
    if (!kid) return std::nullopt;
    place.kids.push_back(kid->index);
    place.nodes.push_back(place.nodes.back().getKey("/Kids").getArrayItem(kid->index));
    own = kid->limits;
  }
  QPDFObjectHandle leaf = place.nodes.back();
  place.names = ValueAt(leaf, "/Names");
  if (!place.names.isArray()) return std::nullopt;
  place.items = place.names.getArrayAsVector();
  auto keys = KeysInOrder(place.items);
  if (!keys) return std::nullopt;
  // A leaf's own limits were read on the way to it.
  if (own && (keys->empty() || own->first != keys->front() || own->second != keys->back())) {
    return std::nullopt;
  }
  place.keys = std::move(*keys);
  Locate(place, key);
  return place;
}

QPDFObjectHandle Slice(QPDFObjectHandle items, int first, int count) {
  std::vector<QPDFObjectHandle> slice;
  for (int i = first; i < first + count; ++i) slice.push_back(items.getArrayItem(i));
  return QPDFObjectHandle::newArray(slice);
}

QPDFObjectHandle NewNode(QPDF& pdf, const char* key, const QPDFObjectHandle& items) {
  QPDFObjectHandle node = QPDFObjectHandle::newDictionary();
  node.replaceKey(key, items);
  SetLimits(node);
  return pdf.makeIndirectObject(node);
}

// Gives a root that holds more entries or kids than a node may new nodes between it and them, each
// about half full, in as many levels as that takes. False where the limits of kids that would
// lead a new node are missing.
bool Spread(QPDF& pdf, QPDFObjectHandle root) {
  for (;;) {
    const Items items = ItemsOf(root);
    QPDFObjectHandle all = root.getKey(items.key);
    const int count = all.getArrayNItems() / items.width;
    if (count <= items.capacity) return true;
    const int half = items.capacity / 2;
    const int parts = (count + half - 1) / half;
    std::vector<QPDFObjectHandle> nodes;
    for (int part = 0; part < parts; ++part) {
      const int first = count * part / parts;
      const int end = count * (part + 1) / parts;
      if (items.width == 1 &&
          (!LimitsOf(all.getArrayItem(first)) || !LimitsOf(all.getArrayItem(end - 1)))) {
        return false;
      }
      nodes.push_back(
          NewNode(pdf, items.key, Slice(all, first * items.width, (end - first) * items.width)));
    }
    root.removeKey(items.key);
    root.replaceKey("/Kids", QPDFObjectHandle::newArray(nodes));
  }
}

// After an entry has come into the place's leaf: splits in halves the nodes on the way that have
// grown past what they may hold, from the leaf up, and makes their limits true. False where a kid's
// limits that a node's would come from are missing.
bool Settle(QPDF& pdf, Place& place) {
  for (size_t level = place.nodes.size() - 1; level > 0; --level) {
    QPDFObjectHandle node = place.nodes[level];
    const Items items = ItemsOf(node);
    QPDFObjectHandle all = node.getKey(items.key);
    const int count = all.getArrayNItems() / items.width;
    if (count > items.capacity) {
      const int kept = count / 2;
      if (items.width == 1 &&
          (!LimitsOf(all.getArrayItem(kept - 1)) || !LimitsOf(all.getArrayItem(kept)))) {
        return false;
      }
      const QPDFObjectHandle second =
          NewNode(pdf, items.key, Slice(all, kept * items.width, (count - kept) * items.width));
      node.replaceKey(items.key, Slice(all, 0, kept * items.width));
      place.nodes[level - 1].getKey("/Kids").insertItem(place.kids[level - 1] + 1, second);
    }
    if (!SetLimits(node)) return false;
  }
  return Spread(pdf, place.nodes.front());
}

// Writes the tree anew from whatever can be read of it, in nodes that hold no more than they may.
void Rewrite(QPDF& pdf, const QPDFObjectHandle& root, const NameTreeEntries& entries) {
  SetEntries(root, entries);
  Spread(pdf, root);
}

// Removes the place's entry, and the nodes that it leaves empty, and makes the limits on the way
// true.
bool Erase(QPDF& pdf, Place& place) {
  const auto entry = place.items.begin() + 2 * place.entry;
  place.items.erase(entry, entry + 2);
  place.names.setArrayFromVector(place.items);
  for (size_t level = place.nodes.size() - 1; level > 0; --level) {
    if (ItemCount(place.nodes[level]) == 0) {
      place.nodes[level - 1].getKey("/Kids").eraseItem(place.kids[level - 1]);
    } else if (!SetLimits(place.nodes[level])) {
      return false;
    }
  }
  QPDFObjectHandle root = place.nodes.front();
  if (root.hasKey("/Kids") && ItemCount(root) == 0) SetEntries(root, {});
  // A root that holds many entries gets nodes below it, so that it is not read whole each time.
  return Spread(pdf, root);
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
  using Trees = std::list<std::pair<QPDFObjectHandle, NameTreeEntries>>;
  _t_CosDoc& objects = CosDocOf(doc);
  Trees& trees =
      objects.Keep<ReadWhileUnchanged<Trees>>().At(objects.changeCount(), [] { return Trees(); });
  auto found = std::ranges::find_if(
      trees, [&](const auto& read) { return read.first.isSameObjectAs(tree); });
  if (found == trees.end()) found = trees.emplace(trees.end(), tree, EntriesOf(tree));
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

namespace {

// What a put did: whether the entry went in, and its leaf's place where that still holds true.
struct Put {
  bool put = false;
  std::optional<Place> leaf;
};

// After an entry has come into the place's leaf: whether nothing else is to change, as where the
// leaf holds no more than kNodeEntries and the entry lies between its first and last keys, so that
// the limits on the way stand.
bool SettledInPlace(const Place& place) {
  const auto count = std::ssize(place.keys);
  if (count > kNodeEntries) return false;
  return place.nodes.size() == 1 || (place.entry > 0 && place.entry + 1 < count);
}

// Puts the entry into the leaf that takes it, which is `near` where that one does.
Put PutInto(QPDF& pdf, const QPDFObjectHandle& tree, const std::string& key,
            const QPDFObjectHandle& value, bool replace, std::optional<Place> near) {
  std::optional<Place> place;
  if (near && Takes(*near, key)) {
    place = std::move(near);
    Locate(*place, key);
  } else {
    place = PlaceOf(tree, key);
  }
  if (place && place->found) {
    if (replace) {
      place->items[2 * place->entry + 1] = value;
      place->names.setArrayItem(2 * place->entry + 1, value);
    }
    return {replace, std::move(place)};
  }
  if (place) {
    place->items.insert(place->items.begin() + 2 * place->entry,
                        {QPDFObjectHandle::newString(key), value});
    place->keys.insert(place->keys.begin() + place->entry, key);
    place->names.setArrayFromVector(place->items);
    if (SettledInPlace(*place)) return {true, std::move(place)};
    if (Settle(pdf, *place)) return {true, std::nullopt};
  }
  NameTreeEntries entries = EntriesOf(tree);
  if (!replace && !place && entries.contains(key)) return {};
  entries.insert_or_assign(key, value);
  Rewrite(pdf, tree, entries);
  return {true, std::nullopt};
}

}  // namespace

void PutEntry(QPDF& pdf, const QPDFObjectHandle& tree, const std::string& key,
              const QPDFObjectHandle& value) {
  PutInto(pdf, tree, key, value, true, std::nullopt);
}

struct NameTreeAdder::Leaf {
  std::optional<Place> place;
};

NameTreeAdder::NameTreeAdder(QPDF& pdf, const QPDFObjectHandle& tree)
    : pdf_(pdf), tree_(tree), last_(std::make_unique<Leaf>()) {}

NameTreeAdder::~NameTreeAdder() = default;

bool NameTreeAdder::Add(const std::string& key, const QPDFObjectHandle& value) {
  Put done = PutInto(pdf_, tree_, key, value, false, std::exchange(last_->place, std::nullopt));
  last_->place = std::move(done.leaf);
  return done.put;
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
  PutEntry(objects.pdf(), RootOf(tree), text, Storable(&objects, value));
  objects.NoteChange();
}

void HostDocument_NameTreeRemove(PDNameTree tree, const char* key, size_t size) {
  QPDFObjectHandle root = RootOf(tree);
  _t_CosDoc& objects = *DocumentOf(tree);
  const std::string text = KeyOf(key, size);
  std::optional<Place> place = PlaceOf(root, text);
  if (place && !place->found) return;
  if (!place || !Erase(objects.pdf(), *place)) {
    NameTreeEntries entries = EntriesOf(root);
    if (entries.erase(text) == 0 && !place) return;
    Rewrite(objects.pdf(), root, entries);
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
