// Gives PDF objects the numbers by which handles name them.
#include "pdf/object_table.h"

#include "core/error.h"

namespace host {

uint32_t ObjectTable::NumberOf(const QPDFObjectHandle& object) {
  if (const auto known = numbers_.find(object.getObjectPtr()); known != numbers_.end()) {
    return known->second;
  }
  if (lastNumber_ == UINT32_MAX) Raise(kErrorNoMemory, "The document has too many objects.");
  entries_[++lastNumber_].object = object;
  return numbers_[object.getObjectPtr()] = lastNumber_;
}

ObjectTable::Entry* ObjectTable::Find(const QPDFObjectHandle& object) {
  const auto known = numbers_.find(object.getObjectPtr());
  return known != numbers_.end() ? Find(known->second) : nullptr;
}

ObjectTable::Entry* ObjectTable::Find(uint32_t number) {
  const auto entry = entries_.find(number);
  return entry != entries_.end() ? &entry->second : nullptr;
}

void ObjectTable::Forget(uint32_t number) {
  if (const Entry* entry = Find(number)) {
    numbers_.erase(entry->object.getObjectPtr());
    entries_.erase(number);
  }
}

}  // namespace host
