// Name trees, whose keys are bytes and are never taken for text.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "pdf/document.h"

namespace host {

using NameTreeEntries = std::map<std::string, QPDFObjectHandle>;

// The root of the catalog's tree under a key such as "/Dests", or the null object.
QPDFObjectHandle NameTreeOf(PDDoc doc, const std::string& key);

// The same, made empty first when the document has none. The caller notes the change.
QPDFObjectHandle EnsureNameTree(PDDoc doc, const std::string& key);

// Whatever can be read, however the tree is ordered or damaged. Of two equal keys the first counts.
NameTreeEntries EntriesOf(const QPDFObjectHandle& tree);

// The same for one of the document's trees, read once and kept while the document does not change,
// so that many look-ups cost one reading. Valid until the document next changes.
const NameTreeEntries& KeptEntriesOf(PDDoc doc, QPDFObjectHandle tree);

// Makes the tree one node that holds exactly these entries. The caller notes the change.
void SetEntries(QPDFObjectHandle tree, const NameTreeEntries& entries);

struct NameTreePlace;

// Reads and sets entries of one tree in place, so that many of them cost what the leaves that take
// them cost rather than what the whole tree does. A tree of another shape, or out of order where an
// entry goes, is first written anew as one that can be edited so. The leaves that it has found in
// order are trusted from then on: it is valid while nothing else changes the tree. The caller notes
// the change.
class NameTreeEditor {
 public:
  NameTreeEditor(QPDF& pdf, const QPDFObjectHandle& tree);

  bool Has(const std::string& key);
  void Put(const std::string& key, const QPDFObjectHandle& value);
  // The same for many entries, each leaf that takes some of them written once.
  void PutAll(const NameTreeEntries& entries);

 private:
  NameTreePlace Locate(const std::string& key);
  void Trust(const QPDFObjectHandle& leaf);

  QPDF& pdf_;
  QPDFObjectHandle root_;
  std::set<QPDFObjGen> checked_;
  int rewrites_ = 0;
};

// Visits every entry with the node whose /Names holds it, so that an entry can be removed there.
void ForEachEntry(const QPDFObjectHandle& tree,
                  const std::function<void(const QPDFObjectHandle& node, const std::string& key,
                                           const QPDFObjectHandle& value)>& visit);

// Removes an entry from the node that holds it, in place, so that it costs what that node costs,
// and keeps the node's limits true. The caller notes the change.
void RemoveEntryFrom(QPDFObjectHandle node, const std::string& key);

// How often a whole tree has been read since the start, so that tests can tell what work costs.
uint64_t NameTreeReadings();

}  // namespace host
