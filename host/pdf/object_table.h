// Gives PDF objects the numbers by which handles name them.
#pragma once

#include <cstdint>
#include <deque>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <unordered_map>
#include <vector>

namespace host {

// Numbers by keys that are never 0, held in one array that a look-up probes in order from the
// key's hash, so that finding a number touches one place in memory and holding one allocates
// nothing of its own. A document's handles number millions of objects.
class NumberIndex {
 public:
  // 0 where the key has no number.
  uint32_t Find(uint64_t key) const;
  void Put(uint64_t key, uint32_t number);
  void Erase(uint64_t key);

 private:
  struct Slot {
    uint64_t key = 0;  // 0 for a free slot.
    uint32_t number = 0;
  };
  size_t HomeOf(uint64_t key) const;
  // Where the key is, or the free slot where the probe for it ends.
  size_t SlotOf(uint64_t key) const;

  std::vector<Slot> slots_;  // A power of two of them, never more than three quarters in use.
  size_t used_ = 0;
};

// Keeps each object that it has numbered alive. No number is 0 or is used twice.
class ObjectTable {
 public:
  struct Entry {
    QPDFObjectHandle object;
    // Of a direct container: how many others it is known to lie in.
    int depth = 0;
  };

  uint32_t NumberOf(const QPDFObjectHandle& object);
  // For an object of the document that `id` names: its number, or 0 while it has none.
  uint32_t NumberOf(QPDFObjGen id) const;
  // The number of the object that the document holds under that id, which it then finds by the id.
  uint32_t NumberOf(QPDFObjGen id, const QPDFObjectHandle& object);

  // Null for an object that has no number, or a number that has no object.
  Entry* Find(const QPDFObjectHandle& object);
  Entry* Find(uint32_t number);

  // The bytes of a numbered string with a terminator after them, once a plug-in has asked to see
  // them in place; empty until then. They stay where they are until the number is forgotten.
  std::string& TerminatedBytes(uint32_t number) { return terminatedBytes_[number]; }

  void Forget(uint32_t number);

 private:
  // By number from 1. A forgotten entry holds no object. A deque keeps entries where they are.
  std::deque<Entry> entries_;
  // By the address of the library's object, which stays the same while the entry holds it.
  NumberIndex numbers_;
  // Of indirect objects, so that a handle is found without asking the library for the object.
  NumberIndex numbersById_;
  std::unordered_map<uint32_t, std::string> terminatedBytes_;
};

}  // namespace host
