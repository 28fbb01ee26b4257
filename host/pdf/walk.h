// Help for walks over the structure of a document, which may be damaged or hostile.
#pragma once

#include <functional>
#include <qpdf/QPDFObjectHandle.hh>
#include <set>
#include <string>
#include <vector>

namespace host {

// A dictionary's value; the null object when the key is absent or the object is no dictionary.
inline QPDFObjectHandle ValueAt(QPDFObjectHandle object, const std::string& key) {
  return object.isDictionary() ? object.getKey(key) : QPDFObjectHandle::newNull();
}

// Tells a first visit from a later one. Only indirect objects can close a cycle.
class Visited {
 public:
  bool Enter(const QPDFObjectHandle& object) {
    return !object.isIndirect() || seen_.insert(object.getObjGen()).second;
  }

 private:
  std::set<QPDFObjGen> seen_;
};

// The dictionaries that are reached from `root` through the key, whose values are dictionaries or
// arrays of them: each once, before those that it leads to.
std::vector<QPDFObjectHandle> Reachable(const QPDFObjectHandle& root, const std::string& key);

// Calls `visit` with every object reached from `root`, itself included, once each and not through
// "/Parent"; a stream before its dictionary.
void ForEachReached(const QPDFObjectHandle& root,
                    const std::function<void(QPDFObjectHandle)>& visit);

// Reads the stream data of every stream reached from `copy` (not through "Parent") into the stream
// itself, so that a copy keeps its data whatever becomes of the document it was copied from.
void OwnStreamData(const QPDFObjectHandle& copy);

}  // namespace host
