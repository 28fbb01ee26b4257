// The entries of one of a document's name trees, named by text.
//
// A key is written as other readers look for it: in PDFDocEncoding where that holds the name
// exactly, else as marked UTF-16. It is found, and removed, in either form, as other programs may
// have written it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tezra/host/documents.h"
#include "tezra/host/objects.h"

class NamedEntries {
 public:
  using Entry = std::pair<std::u16string, CosObj>;

  NamedEntries(PDDoc doc, QSAtom tree) : doc_(doc), tree_(tree) {}

  // In the order of their keys.
  std::vector<Entry> All() const;
  // The null object when there is none.
  CosObj Find(const std::u16string& name) const;
  // Replaces the entry in either form of its key. The new one is stored first, so a failure
  // leaves the old.
  void Put(const std::u16string& name, CosObj value) const;
  void Remove(const std::u16string& name) const;

 private:
  PDNameTree Tree() const;

  PDDoc doc_;
  QSAtom tree_;
};

// The forms in which a name may stand as a key, the one to write first.
std::vector<std::string> KeysOf(const std::u16string& name);
