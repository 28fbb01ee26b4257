// Walks linked dictionaries without recursion.
#include "pdf/walk.h"

namespace host {

std::vector<QPDFObjectHandle> Reachable(QPDFObjectHandle root, const std::string& key) {
  std::vector<QPDFObjectHandle> found;
  Visited visited;
  for (std::vector pending{root}; !pending.empty();) {
    QPDFObjectHandle object = pending.back();
    pending.pop_back();
    if (!visited.Enter(object)) continue;
    if (object.isArray()) {
      const auto elements = object.getArrayAsVector();
      pending.insert(pending.end(), elements.rbegin(), elements.rend());
    } else if (object.isDictionary()) {
      found.push_back(object);
      pending.push_back(object.getKey(key));
    }
  }
  return found;
}

}  // namespace host
