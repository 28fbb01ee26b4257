// Name trees, whose keys are bytes and are never taken for text.
#pragma once

#include <functional>
#include <map>
#include <memory>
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

// Puts the entry into the leaf that takes it, so that it costs what the few nodes on the way cost
// however many the tree holds; a tree whose order there is damaged is written anew in order. The
// caller notes the change.
void PutEntry(QPDF& pdf, const QPDFObjectHandle& tree, const std::string& key,
              const QPDFObjectHandle& value);

// Adds entries to one tree, each only where the tree does not have its key yet, while nothing else
// edits the tree. A key that the leaf of the one before takes goes there without a walk from the
// root, so that keys added in order, as a source's names are carried, cost what their leaves cost.
class NameTreeAdder {
 public:
  NameTreeAdder(QPDF& pdf, const QPDFObjectHandle& tree);
  NameTreeAdder(const NameTreeAdder&) = delete;
  NameTreeAdder& operator=(const NameTreeAdder&) = delete;
  ~NameTreeAdder();

  // Answers whether it put the entry. The caller notes the change.
  bool Add(const std::string& key, const QPDFObjectHandle& value);

 private:
  struct Leaf;

  QPDF& pdf_;
  QPDFObjectHandle tree_;
  std::unique_ptr<Leaf> last_;  // Where the last key went, while that still holds true.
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
