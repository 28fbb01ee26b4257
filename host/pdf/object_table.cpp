// Gives PDF objects the numbers by which handles name them.
#include "pdf/object_table.h"

#include "core/error.h"

namespace host {

uint32_t ObjectTable::NumberOf(const QPDFObjectHandle& object) {
  if (const auto known = numbers_.find(object.getObjectPtr()); known != numbers_.end()) {
    return known->second;
  }
  if (entries_.size() == UINT32_MAX) Raise(kErrorNoMemory, "The document has too many objects.");
  entries_.push_back({.object = object});
  const auto number = static_cast<uint32_t>(entries_.size());
  numbers_.emplace(object.getObjectPtr(), number);
  return number;
}

uint32_t ObjectTable::NumberOf(QPDFObjGen id) const {
  const auto known = numbersById_.find(id);
  if (known == numbersById_.end()) return 0;
  // Forgotten, or a number that leads elsewhere by now.
  const uint32_t number = known->second;
  const Entry& entry = entries_[number - 1];
  return entry.object.isInitialized() && entry.object.getObjGen() == id ? number : 0;
}

uint32_t ObjectTable::NumberOf(QPDFObjGen id, const QPDFObjectHandle& object) {
  const uint32_t number = NumberOf(object);
  numbersById_.insert_or_assign(id, number);
  return number;
}

ObjectTable::Entry* ObjectTable::Find(const QPDFObjectHandle& object) {
  const auto known = numbers_.find(object.getObjectPtr());
  return known != numbers_.end() ? Find(known->second) : nullptr;
}

ObjectTable::Entry* ObjectTable::Find(uint32_t number) {
  if (number == 0 || number > entries_.size()) return nullptr;
  Entry& entry = entries_[number - 1];
  return entry.object.isInitialized() ? &entry : nullptr;
}

void ObjectTable::Forget(uint32_t number) {
  if (Entry* entry = Find(number)) {
    numbers_.erase(entry->object.getObjectPtr());
    if (const auto byId = numbersById_.find(entry->object.getObjGen());
        byId != numbersById_.end() && byId->second == number) {
      numbersById_.erase(byId);
    }
    *entry = {};
  }
}

}  // namespace host
