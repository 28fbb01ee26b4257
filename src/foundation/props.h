// The property list: the private-data bag of script objects, execs and scripts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Maps exact byte keys to pointers. It owns copies of its keys, never its values. An empty list
// holds no memory, and looking a key up takes none.
class Props {
 public:
  struct Entry {
    std::string key;
    void* value;
  };

  // Null for an absent key.
  void* Get(std::string_view key) const {
    // A list holds the few keys that code names, so a scan that compares bytes only at the key's
    // length beats a search.
    for (const Entry& entry : entries_) {
      if (entry.key.size() < key.size()) continue;
      if (entry.key.size() > key.size()) break;
      const int order = std::char_traits<char>::compare(entry.key.data(), key.data(), key.size());
      if (order == 0) return entry.value;
      if (order > 0) break;
    }
    return nullptr;
  }
  // Replaces the value of an existing key, or adds the key with that value.
  void Set(std::string_view key, void* value);
  // Whether the key was present.
  bool Remove(std::string_view key);

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  // The index of the key's entry, or the one that it would get.
  size_t PlaceOf(std::string_view key) const;
  bool IsAt(size_t place, std::string_view key) const;

  std::vector<Entry> entries_;  // By length first, so that a search seldom compares bytes.
};

// The same for C-style callers. A key is terminated and may be marked text. A null list is an empty
// one to all but the two that store.
Props* PropsCreate();
Props* PropsDup(const Props* props);
void PropsDestroy(Props* props);
void* PropsGet(const Props* props, const char* key);
void PropsSet(Props* props, const char* key, void* value);
bool PropsRemove(Props* props, const char* key);

// The same under a key made from an address: "#" and a letter from a to p for every four bits.
void* PropsGetVoid(const Props* props, const void* key);
void PropsSetVoid(Props* props, const void* key, void* value);
bool PropsRemoveVoid(Props* props, const void* key);
