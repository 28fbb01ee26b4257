// Walks linked dictionaries without recursion.
#include "pdf/walk.h"

#include "core/interrupts.h"

namespace host {

// Both walks take objects from a stack of their own, so deep nesting costs heap memory and not
// call stack, and a Visited set ends any cycle through indirect objects. Reachable follows a
// single key and gathers dictionaries, while ForEachReached goes through whole objects and is what
// OwnStreamData runs on. Each asks for a stop request once per object.
std::vector<QPDFObjectHandle> Reachable(const QPDFObjectHandle& root, const std::string& key) {
  std::vector<QPDFObjectHandle> found;
  Visited visited;
  for (std::vector pending{root}; !pending.empty();) {
    QPDFObjectHandle object = pending.back();
    pending.pop_back();
    if (!visited.Enter(object)) continue;
    RaiseIfStopRequested();
    if (object.isArray()) {
      const auto elements = object.getArrayAsVector();
      // Pushed in reverse because the stack gives back its last entry first: of [A B], A and all
      // that it leads to come before B.
      pending.insert(pending.end(), elements.rbegin(), elements.rend());
    } else if (object.isDictionary()) {
      found.push_back(object);
      pending.push_back(object.getKey(key));
    }
  }
  return found;
}

void ForEachReached(const QPDFObjectHandle& root,
                    const std::function<void(QPDFObjectHandle)>& visit) {
  Visited visited;
  for (std::vector pending{root}; !pending.empty();) {
    QPDFObjectHandle object = pending.back();
    pending.pop_back();
    if (!visited.Enter(object)) continue;
    RaiseIfStopRequested();
    visit(object);
    if (object.isStream()) {
      pending.push_back(object.getDict());
    } else if (object.isArray()) {
      for (const QPDFObjectHandle& item : object.aitems()) pending.push_back(item);
    } else if (object.isDictionary()) {
      for (const auto& [key, value] : object.ditems()) {
        if (key != "/Parent") pending.push_back(value);
      }
    }
  }
}

void OwnStreamData(const QPDFObjectHandle& copy) {
  ForEachReached(copy, [](QPDFObjectHandle object) {
    if (!object.isStream()) return;
    QPDFObjectHandle dictionary = object.getDict();
    // The bytes are taken as stored, still encoded, so the filter and its parameters must go back
    // with them unchanged.
    object.replaceStreamData(object.getRawStreamData(), dictionary.getKey("/Filter"),
                             dictionary.getKey("/DecodeParms"));
  });
}

}  // namespace host
