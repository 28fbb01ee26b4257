// Reads and edits name trees.
#include "pdf/name_tree.h"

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

}  // namespace

QPDFObjectHandle NameTreeOf(PDDoc doc, const std::string& key) {
  QPDFObjectHandle tree = ValueAt(CatalogOf(doc).getKey("/Names"), key);
  return tree.isDictionary() ? tree : QPDFObjectHandle::newNull();
}

NameTreeEntries EntriesOf(const QPDFObjectHandle& tree) {
  NameTreeEntries entries;
  Visited visited;
  for (QPDFObjectHandle node : Reachable(tree, "/Kids")) {
    QPDFObjectHandle names = node.getKey("/Names");
    if (!names.isArray() || !visited.Enter(names)) continue;
    auto items = names.getArrayAsVector();
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
      if (!items[i].isString()) continue;
      entries.try_emplace(entries.end(), items[i].getStringValue(), items[i + 1]);
    }
  }
  return entries;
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

PDNameTree HostDocument_GetNameTree(PDDoc doc, QSAtom name) {
  return HandleOf(CosDocOf(doc), NameTreeOf(doc, NameOf(name)));
}

PDNameTree HostDocument_CreateNameTree(PDDoc doc, QSAtom name) {
  _t_CosDoc& objects = CosDocOf(doc);
  const std::string key = NameOf(name);
  if (NameTreeOf(doc, key).isNull()) {
    const QPDFObjectHandle trees = EnsureDictionary(objects, CatalogOf(doc), "/Names");
    SetEntries(EnsureDictionary(objects, trees, key), {});
  }
  return HandleOf(objects, NameTreeOf(doc, key));
}

bool HostDocument_NameTreeIsValid(PDNameTree tree) { return ObjectOf(tree).isDictionary(); }

bool HostDocument_NameTreeGet(PDNameTree tree, const char* key, size_t size, CosObj* value) {
  const auto entry = EntriesOf(RootOf(tree)).extract(KeyOf(key, size));
  Deref(value) = entry ? HandleOf(*DocumentOf(tree), entry.mapped()) : CosObj();
  return !entry.empty();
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
  const NameTreeEntries entries = EntriesOf(RootOf(tree));
  const CosDoc objects = DocumentOf(tree);
  const PDDoc doc = HostDocument_DocFromCosDocument(objects);
  for (const auto& [key, value] : entries) {
    if (doc && !IsOpen(doc)) return;
    const CosObj name = HandleOf(OpenCosDoc(objects), QPDFObjectHandle::newString(key));
    if (!visit(name, HandleOf(*objects, value), data)) return;
  }
}

}  // namespace host
