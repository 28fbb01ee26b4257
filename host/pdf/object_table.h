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

  // Null for an object that has no number, or a number that has no object.
  Entry* Find(const QPDFObjectHandle& object);
  Entry* Find(uint32_t number);

  void Forget(uint32_t number);

 private:
  // By number from 1. A forgotten entry holds no object. A deque keeps entries where they are.
  std::deque<Entry> entries_;
  std::unordered_map<const QPDFObject*, uint32_t> numbers_;
};

}  // namespace host
