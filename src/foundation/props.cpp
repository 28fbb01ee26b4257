// Keeps a property list as one sorted vector.
#include "foundation/props.h"

#include <algorithm>
#include <cstdint>

#include "tezra/unicode.h"

namespace {

std::string KeyOf(const void* address) {
  std::string key = "#";
  for (auto bits = reinterpret_cast<uintptr_t>(address); bits != 0; bits >>= 4) {
    key += static_cast<char>('a' + (bits & 0xF));
  }
  return key;
}

}  // namespace

size_t Props::PlaceOf(std::string_view key) const {
  const auto place = std::ranges::partition_point(entries_, [key](const Entry& entry) {
    return entry.key.size() != key.size() ? entry.key.size() < key.size() : entry.key < key;
  });
  return place - entries_.begin();
}

bool Props::IsAt(size_t place, std::string_view key) const {
  return place < entries_.size() && entries_[place].key == key;
}

void Props::Set(std::string_view key, void* value) {
  const size_t place = PlaceOf(key);
  if (IsAt(place, key)) {
    entries_[place].value = value;
  } else {
    entries_.insert(entries_.begin() + place, {std::string(key), value});
  }
}

bool Props::Remove(std::string_view key) {
  const size_t place = PlaceOf(key);
  if (!IsAt(place, key)) return false;
  entries_.erase(entries_.begin() + place);
  return true;
}

Props* PropsCreate() { return new Props; }

Props* PropsDup(const Props* props) { return props ? new Props(*props) : new Props; }

void PropsDestroy(Props* props) { delete props; }

void* PropsGet(const Props* props, const char* key) {
  return props ? props->Get(TerminatedBytes(key)) : nullptr;
}

void PropsSet(Props* props, const char* key, void* value) {
  props->Set(TerminatedBytes(key), value);
}

bool PropsRemove(Props* props, const char* key) {
  return props && props->Remove(TerminatedBytes(key));
}

void* PropsGetVoid(const Props* props, const void* key) {
  return props ? props->Get(KeyOf(key)) : nullptr;
}

void PropsSetVoid(Props* props, const void* key, void* value) { props->Set(KeyOf(key), value); }

bool PropsRemoveVoid(Props* props, const void* key) { return props && props->Remove(KeyOf(key)); }
