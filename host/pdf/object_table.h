// Gives PDF objects the numbers by which handles name them.
#pragma once

#include <cstdint>
#include <deque>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <unordered_map>

namespace host {

// Keeps each object that it has numbered alive. No number is 0 or is used twice.
class ObjectTable {
 public:
  struct Entry {
    QPDFObjectHandle object;
    // Of a string, once a plug-in has asked to see them in place.
    std::string terminatedBytes;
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

  void Forget(uint32_t number);

 private:
  // By number from 1. A forgotten entry holds no object. A deque keeps entries where they are.
  std::deque<Entry> entries_;
  std::unordered_map<const QPDFObject*, uint32_t> numbers_;
  // Of indirect objects, so that a handle is found without asking the library for the object.
  struct IdHash {
    size_t operator()(QPDFObjGen id) const {
      return std::hash<uint64_t>()(uint64_t(uint32_t(id.getObj())) << 32 | uint32_t(id.getGen()));
    }
  };
  std::unordered_map<QPDFObjGen, uint32_t, IdHash> numbersById_;
};

}  // namespace host
