// Reads and edits PDF dictionaries and arrays.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/error.h"
#include "pdf/objects.h"

namespace host {
namespace {

// libqpdf reads no deeper than this, and writes and frees direct objects recursively.
constexpr int kMaxNesting = 500;

// The object, or the dictionary of a stream.
QPDFObjectHandle ContainerOf(CosObj handle) {
  // Streams resolve to their dictionary, so the dictionary functions below also work on a stream
  // handle. Any other object comes back unchanged, and the callers check its type themselves.
  QPDFObjectHandle object = ObjectOf(handle);
  return object.isStream() ? object.getDict() : object;
}

// An indirect object sits in its container as a reference, so nesting starts afresh there and only
// direct arrays and dictionaries add depth.
bool IsDirectContainer(QPDFObjectHandle& object) {
  return !object.isIndirect() && (object.isArray() || object.isDictionary());
}

// Notes how deep a value and the direct objects in it will lie once it is in the container.
void Nest(ObjectTable& table, const QPDFObjectHandle& container, QPDFObjectHandle value) {
  // A container without an entry in the table counts as depth 0, which puts the value at depth 1.
  const ObjectTable::Entry* parent = table.Find(container);
  std::vector<std::pair<QPDFObjectHandle, int>> pending{{value, parent ? parent->depth + 1 : 1}};
  std::vector<std::pair<ObjectTable::Entry*, int>> depths;
  // The walk keeps its own stack instead of recursing, so a deep value cannot exhaust the call
  // stack while it is being checked.
  while (!pending.empty()) {
    auto [object, depth] = std::move(pending.back());
    pending.pop_back();
    if (!IsDirectContainer(object)) continue;
    // With the container at depth 498, an array put into it lies at 499 and is accepted, but a
    // further array inside that one lies at 500 and raises. Meeting the container itself means a
    // cycle, which no finite depth could describe.
    if (depth >= kMaxNesting || object.isSameObjectAs(container)) {
      Raise(kErrorNestedTooDeeply, "A direct PDF object would lie in itself or too deep.");
    }
    // Depths are collected first and stored only after the whole walk has passed, so a raise
    // leaves the table as it was.
    if (ObjectTable::Entry* entry = table.Find(object)) depths.emplace_back(entry, depth);
    if (object.isArray()) {
      for (const auto& element : object.getArrayAsVector())
        pending.emplace_back(element, depth + 1);
    } else {
      for (const auto& entry : object.getDictAsMap()) pending.emplace_back(entry.second, depth + 1);
    }
  }
  // An object that is reachable by several routes keeps its greatest depth, since the limit must
  // hold on the longest one.
  for (const auto& [entry, depth] : depths) entry->depth = std::max(entry->depth, depth);
}

// What to store in the container for a value; raises when the value cannot go there.
QPDFObjectHandle Admit(CosObj container, CosObj value) {
  _t_CosDoc& document = *DocumentOf(container);
  QPDFObjectHandle object = ObjectOf(value);
  // Within one document the object itself is stored, not a copy, so later edits through either
  // handle show in both places.
  if (DocumentOf(value) == &document) {
    if (IsDirectContainer(object)) Nest(document.objects(), ContainerOf(container), object);
    return object;
  }
  // Only a direct scalar may cross documents, and it goes in as a copy. Containers and indirect
  // objects are refused, because they can depend on objects that the target document does not own.
  if (object.isIndirect() || !object.isScalar()) {
    Raise(kErrorForeignObject, "An object of another document must be copied first.");
  }
  return DeepCopy(object, document.pdf());
}

bool HasIndex(QPDFObjectHandle& array, int32_t index) {
  return index >= 0 && index < array.getArrayNItems();
}

}  // namespace

CosObj HostObjects_DictGet(CosObj dictionary, QSAtom key) {
  QPDFObjectHandle entries = ContainerOf(dictionary);
  // Something that is not a dictionary, or a null key, gives an empty handle rather than an error.
  if (!entries.isDictionary() || key == kNullAtom) return {};
  return HandleOf(*DocumentOf(dictionary), entries.getKey(NameOf(key)));
}

bool HostObjects_DictKnown(CosObj dictionary, QSAtom key) {
  QPDFObjectHandle entries = ContainerOf(dictionary);
  return entries.isDictionary() && key != kNullAtom && entries.hasKey(NameOf(key));
}

void HostObjects_DictRemove(CosObj dictionary, QSAtom key) {
  // Removing a key that is not there returns before the edit is noted, so the document does not
  // count as changed.
  if (!HostObjects_DictKnown(dictionary, key)) return;
  ContainerOf(dictionary).removeKey(NameOf(key));
  DocumentOf(dictionary)->NoteObjectEdit();
}

void HostObjects_DictPut(CosObj dictionary, QSAtom key, CosObj value) {
  QPDFObjectHandle entries = ContainerOf(dictionary);
  RequireType(entries, CosType::kDict);
  // Admit runs before the replacement, so a refused value leaves the dictionary untouched and no
  // edit is noted.
  entries.replaceKey(NameOf(key), Admit(dictionary, value));
  DocumentOf(dictionary)->NoteObjectEdit();
}

int32_t HostObjects_ArrayLength(CosObj array) {
  return ObjectOf(array, CosType::kArray).getArrayNItems();
}

CosObj HostObjects_ArrayGet(CosObj array, int32_t index) {
  QPDFObjectHandle elements = ObjectOf(array, CosType::kArray);
  if (!HasIndex(elements, index)) return {};
  return HandleOf(*DocumentOf(array), elements.getArrayItem(index));
}

void HostObjects_ArrayPut(CosObj array, int32_t index, CosObj value) {
  QPDFObjectHandle elements = ObjectOf(array, CosType::kArray);
  // INT32_MAX itself is refused because the array would then need a length of index + 1, which
  // does not fit an int32_t.
  Require(index >= 0 && index < INT32_MAX, "An array index is out of range.");
  // The value is admitted before the padding below, so a refusal does not leave the array
  // lengthened with nulls. Writing to index 5 of an array of 3 adds nulls at 3, 4 and 5 and then
  // replaces the last.
  const QPDFObjectHandle element = Admit(array, value);
  while (elements.getArrayNItems() <= index) elements.appendItem(QPDFObjectHandle::newNull());
  elements.setArrayItem(index, element);
  DocumentOf(array)->NoteObjectEdit();
}

void HostObjects_ArrayInsert(CosObj array, int32_t index, CosObj value) {
  QPDFObjectHandle elements = ObjectOf(array, CosType::kArray);
  Require(index >= 0, "An array index is out of range.");
  // An index past the end appends: with 3 elements, index 10 becomes 3.
  elements.insertItem(std::min(index, elements.getArrayNItems()), Admit(array, value));
  DocumentOf(array)->NoteObjectEdit();
}

void HostObjects_ArrayRemove(CosObj array, CosObj element) {
  const int32_t length = HostObjects_ArrayLength(array);
  int32_t index = 0;
  while (index < length && HostObjects_ArrayGet(array, index) != element) ++index;
  // Only the first match goes. Without a match the index equals the length, which the call below
  // ignores as out of range.
  HostObjects_ArrayRemoveNth(array, index);
}

void HostObjects_ArrayRemoveNth(CosObj array, int32_t index) {
  QPDFObjectHandle elements = ObjectOf(array, CosType::kArray);
  if (!HasIndex(elements, index)) return;
  elements.eraseItem(index);
  DocumentOf(array)->NoteObjectEdit();
}

bool HostObjects_EnumElements(CosObj container, CosObjEnumProc visit, void* data) {
  Require(visit != nullptr);
  // Handles only, because the procedure may edit the container or close its document.
  std::vector<std::pair<CosObj, CosObj>> visits;
  if (QPDFObjectHandle object = ContainerOf(container); object.isArray()) {
    for (const auto& element : object.getArrayAsVector()) {
      // Array elements arrive as the first argument with an empty second one; dictionary entries
      // arrive as key and value.
      visits.emplace_back(HandleOf(*DocumentOf(container), element), CosObj{});
    }
  } else if (object.isDictionary()) {
    for (const std::string& key : object.getKeys()) {
      visits.emplace_back(LooseHandleOf(QPDFObjectHandle::newName(key)),
                          HandleOf(*DocumentOf(container), object.getKey(key)));
    }
  }
  for (const auto& [first, second] : visits) {
    // The first false from the procedure ends the walk and is passed on. An empty container, or an
    // object that is neither array nor dictionary, gives true without a call.
    if (!visit(first, second, data)) return false;
  }
  return true;
}

}  // namespace host
