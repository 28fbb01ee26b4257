// Reads and edits name trees.
#include "pdf/name_tree.h"

#include <algorithm>
#include <list>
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
  NameTreeEntries entries = EntriesOf(RootOf(tree));
  entries.insert_or_assign(ObjectOf(key, CosType::kString).getStringValue(),
                           Storable(DocumentOf(tree), value));
  SetEntries(RootOf(tree), entries);
  DocumentOf(tree)->NoteChange();
}

void HostDocument_NameTreeRemove(PDNameTree tree, const char* key, size_t size) {
  NameTreeEntries entries = EntriesOf(RootOf(tree));
  if (entries.erase(KeyOf(key, size)) == 0) return;
  SetEntries(RootOf(tree), entries);
  DocumentOf(tree)->NoteChange();
}

void HostDocument_EnumNameTree(PDNameTree tree, CosObjEnumProc visit, void* data) {
  Require(visit != nullptr);
  const PluginCall call;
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
