// Merges the optional content groups of copied content into the document's configuration.
#include "pdf/copied_layers.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "pdf/walk.h"

namespace host {
namespace {

// The source's groups by object, each with its copy in the document.
using CopyOfGroup = std::map<QPDFObjGen, QPDFObjectHandle>;

// Lists of layers nest as deep as this; deeper ones are left out.
constexpr int kMaxOrderDepth = 100;

// Every indirect object that the object leads to, itself included, but not through "/Parent".
std::set<QPDFObjGen> Reached(const QPDFObjectHandle& root) {
  std::set<QPDFObjGen> reached;
  ForEachReached(root, [&](const QPDFObjectHandle& object) {
    if (object.isIndirect()) reached.insert(object.getObjGen());
  });
  return reached;
}

bool Holds(QPDFObjectHandle list, const QPDFObjectHandle& group) {
  if (!list.isArray()) return false;
  for (const QPDFObjectHandle& item : list.aitems()) {
    if (item.isIndirect() && item.getObjGen() == group.getObjGen()) return true;
  }
  return false;
}

bool StartsOn(QPDFObjectHandle config, const QPDFObjectHandle& group) {
  if (!config.isDictionary()) return true;
  if (Holds(config.getKey("/OFF"), group)) return false;
  return Holds(config.getKey("/ON"), group) || !config.getKey("/BaseState").isNameAndEquals("/OFF");
}

// The array or dictionary under the key; `empty`, of that kind, takes its place when there is none.
QPDFObjectHandle EntryAt(QPDFObjectHandle dictionary, const std::string& key,
                         QPDFObjectHandle empty) {
  QPDFObjectHandle value = dictionary.getKey(key);
  if (value.getTypeCode() == empty.getTypeCode()) return value;
  dictionary.replaceKey(key, empty);
  return empty;
}

QPDFObjectHandle ArrayAt(const QPDFObjectHandle& dictionary, const std::string& key) {
  return EntryAt(dictionary, key, QPDFObjectHandle::newArray());
}

QPDFObjectHandle DictionaryAt(const QPDFObjectHandle& dictionary, const std::string& key) {
  return EntryAt(dictionary, key, QPDFObjectHandle::newDictionary());
}

// The source's list of layers as far as it shows the copied groups, with the copies in their
// place: nested lists stay nested, and keep their label when anything is left of them. Only nested
// lists have labels.
QPDFObjectHandle CopiedOrder(QPDFObjectHandle order, const CopyOfGroup& copies, int depth) {
  QPDFObjectHandle copied = QPDFObjectHandle::newArray();
  if (!order.isArray() || depth > kMaxOrderDepth) return copied;
  QPDFObjectHandle label = QPDFObjectHandle::newNull();
  bool first = true;
  for (QPDFObjectHandle item : order.aitems()) {
    if (std::exchange(first, false) && item.isString() && depth > 0) {
      label = item.shallowCopy();
    } else if (item.isArray()) {
      QPDFObjectHandle nested = CopiedOrder(item, copies, depth + 1);
      if (nested.getArrayNItems() > 0) copied.appendItem(nested);
    } else if (item.isIndirect()) {
      const auto found = copies.find(item.getObjGen());
      if (found != copies.end()) copied.appendItem(found->second);
    }
  }
  if (!label.isNull() && copied.getArrayNItems() > 0) copied.insertItem(0, label);
  return copied;
}

}  // namespace

void CarryLayers(PDDoc doc, PDDoc source, const QPDFObjectHandle& original) {
  QPDF& pdf = CosDocOf(doc).pdf();
  QPDFObjectHandle from = ValueAt(CatalogOf(source), "/OCProperties");
  QPDFObjectHandle sourceGroups = ValueAt(from, "/OCGs");
  if (!sourceGroups.isArray()) return;
  const std::set<QPDFObjGen> reached = Reached(original);
  std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> carried;
  CopyOfGroup copies;
  for (QPDFObjectHandle group : sourceGroups.aitems()) {
    if (!group.isIndirect() || !group.isDictionary() || !reached.contains(group.getObjGen()) ||
        copies.contains(group.getObjGen())) {
      continue;
    }
    // The group was copied with the content, and libqpdf answers that copy.
    QPDFObjectHandle copy = pdf.copyForeignObject(group);
    copies.emplace(group.getObjGen(), copy);
    carried.emplace_back(group, copy);
  }
  if (carried.empty()) return;

  QPDFObjectHandle properties = DictionaryAt(CatalogOf(doc), "/OCProperties");
  QPDFObjectHandle groups = ArrayAt(properties, "/OCGs");
  const std::vector<QPDFObjectHandle> earlier = groups.getArrayAsVector();
  QPDFObjectHandle config = DictionaryAt(properties, "/D");
  QPDFObjectHandle sourceConfig = ValueAt(from, "/D");
  const bool baseOn = !config.getKey("/BaseState").isNameAndEquals("/OFF");
  for (auto& [group, copy] : carried) {
    groups.appendItem(copy);
    if (const bool on = StartsOn(sourceConfig, group); on != baseOn) {
      ArrayAt(config, on ? "/ON" : "/OFF").appendItem(copy);
    }
    if (Holds(ValueAt(sourceConfig, "/Locked"), group)) ArrayAt(config, "/Locked").appendItem(copy);
  }

  QPDFObjectHandle order = ValueAt(sourceConfig, "/Order");
  if (!order.isArray()) {
    order = QPDFObjectHandle::newArray();
    for (auto& [group, copy] : carried) order.appendItem(group);
  }
  // A list of layers shows only what it names, so a new one names the groups that were there.
  if (!config.getKey("/Order").isArray()) {
    config.replaceKey("/Order", QPDFObjectHandle::newArray(earlier));
  }
  QPDFObjectHandle into = config.getKey("/Order");
  for (const QPDFObjectHandle& item : CopiedOrder(order, copies, 0).aitems()) {
    into.appendItem(item);
  }
  CosDocOf(doc).NoteChange();
}

}  // namespace host
