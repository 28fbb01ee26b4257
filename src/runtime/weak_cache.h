// References that do not keep an object alive, and the cache of script objects built on them.
#pragma once

#include <map>
#include <memory>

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

// Gives one host thing one script object for as long as a script holds it. It may be static.
template <class Key>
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
    std::erase_if(entries_, [&](const auto& entry) {
      if (!picks(entry.first)) return false;
      entry.second.MarkDead();
      return true;
    });
  }

  // The same, after `end` has had each of those objects that is still alive, in a temporary scope
  // that the caller holds.
  template <class Predicate, class End>
  void KillIf(Predicate picks, End end) {
    std::erase_if(entries_, [&](const auto& entry) {
      if (!picks(entry.first)) return false;
      if (const TZObject object = entry.second.lock()) end(object);
      entry.second.MarkDead();
      return true;
    });
  }

 private:
  static constexpr size_t kFirstSweep = 64;

  std::map<Key, WeakObject> entries_;
  size_t sweepAt_ = kFirstSweep;
};
