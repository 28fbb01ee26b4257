// References that do not keep an object alive, and the cache of script objects built on them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/typed_values.h"

class WeakObject {
 public:
  WeakObject() = default;
  explicit WeakObject(TZObject object);

  bool expired() const { return !cell_ || !*cell_; }
  // A temporary reference, or null once the object was collected.
  TZObject lock() const;
  void MarkDead() const {
    if (!expired()) ::MarkDead(*cell_);
  }

 private:
  std::shared_ptr<TZObject> cell_;
};

// Hashes the keys of a cache: handles, and whatever the standard library hashes, or pairs of them.
struct ThingHash {
  static size_t Combine(size_t seed, size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15 + (seed << 6) + (seed >> 2));
  }

  size_t operator()(OPAQUE_64_BITS handle) const { return std::hash<uint64_t>()(handle.bits); }

  template <class T>
  requires requires(const T& value) { std::hash<T>()(value); }
  size_t operator()(const T& value) const { return std::hash<T>()(value); }

  template <class First, class Second>
  size_t operator()(const std::pair<First, Second>& pair) const {
    return Combine((*this)(pair.first), (*this)(pair.second));
  }
};

// Gives one host thing one script object for as long as a script holds it. It may be static.
template <class Key, class Hash = ThingHash>
class WeakCache {
 public:
  // A temporary reference, or null.
  TZObject Find(const Key& key) const {
    const auto entry = entries_.find(key);
    return entry != entries_.end() ? entry->second.lock() : nullptr;
  }

  // The key's object, or else the one that `make` returns, unless that is null.
  template <class Make>
  TZObject FindOrMake(const Key& key, Make make) {
    TZObject object = Find(key);
    if (!object && (object = make())) Insert(key, object);
    return object;
  }

  void Insert(const Key& key, TZObject object) {
    if (entries_.size() >= sweepAt_) {
      std::erase_if(entries_, [](const auto& entry) { return entry.second.expired(); });
      sweepAt_ = 2 * entries_.size() + kFirstSweep;
    }
    entries_.insert_or_assign(key, WeakObject(object));
  }

  // Marks the key's object dead and forgets it.
  void Kill(const Key& key) {
    if (const auto entry = entries_.extract(key)) entry.mapped().MarkDead();
  }

  // The same for every key that the predicate picks, such as those of a closing document.
  template <class Predicate>
  void KillIf(Predicate picks) {
    for (const WeakObject& object : Extract(picks)) object.MarkDead();
  }

  // The same, after `end` has had each of those objects that is still alive, in a temporary scope
  // that the caller holds. The entries are gone before `end` runs, which may come back here.
  template <class Predicate, class End>
  void KillIf(Predicate picks, End end) {
    for (const WeakObject& object : Extract(picks)) {
      if (const TZObject alive = object.lock()) end(alive);
      object.MarkDead();
    }
  }

 private:
  static constexpr size_t kFirstSweep = 64;

  template <class Predicate>
  std::vector<WeakObject> Extract(Predicate picks) {
    std::vector<WeakObject> picked;
    std::erase_if(entries_, [&](const auto& entry) {
      if (!picks(entry.first)) return false;
      picked.push_back(entry.second);
      return true;
    });
    return picked;
  }

  std::unordered_map<Key, WeakObject, Hash> entries_;
  size_t sweepAt_ = kFirstSweep;
};
