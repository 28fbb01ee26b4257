// Gives PDF objects the numbers by which handles name them.
#include "pdf/object_table.h"

#include <bit>

#include "core/error.h"

namespace host {
namespace {

constexpr size_t kFirstSlots = 16;

uint64_t KeyOf(const QPDFObjectHandle& object) {
  return reinterpret_cast<uintptr_t>(object.getObjectPtr());
}

// Object numbers start at 1, so that no id gives the key 0.
uint64_t KeyOf(QPDFObjGen id) {
  return uint64_t{uint32_t(id.getObj())} << 32 | uint32_t(id.getGen());
}

}  // namespace

size_t NumberIndex::HomeOf(uint64_t key) const {
  // The high bits of a multiple by the golden ratio, which spread addresses that differ only in
  // their low bits, as the addresses of objects made one after another do.
  constexpr uint64_t kGolden = 0x9E3779B97F4A7C15;
  return (key * kGolden) >> (64 - std::countr_zero(slots_.size()));
}

size_t NumberIndex::SlotOf(uint64_t key) const {
  const size_t mask = slots_.size() - 1;
  size_t slot = HomeOf(key);
  while (slots_[slot].key != 0 && slots_[slot].key != key) slot = (slot + 1) & mask;
  return slot;
}

uint32_t NumberIndex::Find(uint64_t key) const {
  return slots_.empty() ? 0 : slots_[SlotOf(key)].number;
}

void NumberIndex::Put(uint64_t key, uint32_t number) {
  Require(key != 0, "An object has no key to number it by.");
  // Grows before more than three quarters of the slots are in use.
  if ((used_ + 1) * 4 > slots_.size() * 3) {
    std::vector<Slot> old(slots_.empty() ? kFirstSlots : slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.key != 0) slots_[SlotOf(slot.key)] = slot;
    }
  }
  Slot& slot = slots_[SlotOf(key)];
  if (slot.key == 0) ++used_;
  slot = {key, number};
}

void NumberIndex::Erase(uint64_t key) {
  if (slots_.empty()) return;
  size_t free = SlotOf(key);
  if (slots_[free].key == 0) return;
  // Moves back each of the entries after it whose probe would pass the slot that it frees.
  const size_t mask = slots_.size() - 1;
  for (size_t next = (free + 1) & mask; slots_[next].key != 0; next = (next + 1) & mask) {
    const size_t home = HomeOf(slots_[next].key);
    if (((next - home) & mask) >= ((next - free) & mask)) {
      slots_[free] = slots_[next];
      free = next;
    }
  }
  slots_[free] = {};
  --used_;
}

uint32_t ObjectTable::NumberOf(const QPDFObjectHandle& object) {
  if (const uint32_t known = numbers_.Find(KeyOf(object))) return known;
  if (entries_.size() == UINT32_MAX) Raise(kErrorNoMemory, "The document has too many objects.");
  entries_.push_back({.object = object});
  const auto number = static_cast<uint32_t>(entries_.size());
  numbers_.Put(KeyOf(object), number);
  return number;
}

uint32_t ObjectTable::NumberOf(QPDFObjGen id) const {
  // Forgotten, or a number that leads elsewhere by now.
  const uint32_t number = numbersById_.Find(KeyOf(id));
  if (number == 0) return 0;
  const Entry& entry = entries_[number - 1];
  return entry.object.isInitialized() && entry.object.getObjGen() == id ? number : 0;
}

uint32_t ObjectTable::NumberOf(QPDFObjGen id, const QPDFObjectHandle& object) {
  const uint32_t number = NumberOf(object);
  numbersById_.Put(KeyOf(id), number);
  return number;
}

ObjectTable::Entry* ObjectTable::Find(const QPDFObjectHandle& object) {
  const uint32_t number = numbers_.Find(KeyOf(object));
  return number != 0 ? Find(number) : nullptr;
}

ObjectTable::Entry* ObjectTable::Find(uint32_t number) {
  if (number == 0 || number > entries_.size()) return nullptr;
  Entry& entry = entries_[number - 1];
  return entry.object.isInitialized() ? &entry : nullptr;
}

void ObjectTable::Forget(uint32_t number) {
  if (Entry* entry = Find(number)) {
    numbers_.Erase(KeyOf(entry->object));
    if (const QPDFObjGen id = entry->object.getObjGen(); numbersById_.Find(KeyOf(id)) == number) {
      numbersById_.Erase(KeyOf(id));
    }
    terminatedBytes_.erase(number);
    *entry = {};
  }
}

}  // namespace host
