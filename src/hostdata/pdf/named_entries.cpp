// Reads and edits name trees by the text of their keys.
#include "hostdata/pdf/named_entries.h"

#include "foundation/object_bytes.h"
#include "foundation/text.h"
#include "tezra/host/document.h"
#include "tezra/unicode.h"

namespace {

// The vector arrives through the untyped data pointer, so All must pass exactly a vector of Entry.
// Keys are turned into text here, which makes both written forms of a name come out alike.
bool CollectProc(CosObj key, CosObj value, void* data) {
  static_cast<std::vector<NamedEntries::Entry>*>(data)->emplace_back(
      CQSText::FromPdfText(TextBytesOf(key)).Units(), value);
  return true;
}

}  // namespace

// The result holds one or two keys and is never empty, so Put may take the front without a check.
// A name that PDFDocEncoding can hold gives its plain bytes and then the marked form; a Chinese
// name gives the marked form alone.
std::vector<std::string> KeysOf(const std::u16string& name) {
  std::vector<std::string> keys;
  const std::string plain = CQSText(name).PdfText();
  // Plain bytes that begin like marked text would be read back as UTF-16, and a character lost in
  // the encoding would make two names share a key. The round trip rules out both.
  if (!IsMarked(plain) && CQSText::FromPdfText(plain).Units() == name) keys.push_back(plain);
  keys.emplace_back(MarkedText(name).Bytes());
  return keys;
}

PDNameTree NamedEntries::Tree() const {
  const PDNameTree tree = HostDocument_GetNameTree(doc_, tree_);
  // An invalid tree becomes the null tree, so callers have one value to test.
  return HostDocument_NameTreeIsValid(tree) ? tree : PDNameTree();
}

std::vector<NamedEntries::Entry> NamedEntries::All() const {
  std::vector<Entry> entries;
  if (const PDNameTree tree = Tree(); tree != PDNameTree()) {
    HostDocument_EnumNameTree(tree, CollectProc, &entries);
  }
  return entries;
}

CosObj NamedEntries::Find(const std::u16string& name) const {
  const PDNameTree tree = Tree();
  if (tree == PDNameTree()) return {};
  for (const std::string& key : KeysOf(name)) {
    CosObj value;
    if (HostDocument_NameTreeGet(tree, key.data(), key.size(), &value)) return value;
  }
  return {};
}

void NamedEntries::Put(const std::u16string& name, CosObj value) const {
  // Unlike the other methods, this one does not go through Tree(), as it must also work where the
  // document has no such tree yet.
  const PDNameTree tree = HostDocument_CreateNameTree(doc_, tree_);
  const std::vector<std::string> keys = KeysOf(name);
  const std::string& written = keys.front();
  HostDocument_NameTreePut(tree,
                           HostObjects_NewString(HostDocument_GetCosDocument(doc_), kDirect,
                                                 written.data(), written.size()),
                           value);
  // Index 0 was just written; only the other form, if there is one, is stale.
  for (size_t i = 1; i < keys.size(); ++i) {
    HostDocument_NameTreeRemove(tree, keys[i].data(), keys[i].size());
  }
}

void NamedEntries::Remove(const std::u16string& name) const {
  const PDNameTree tree = Tree();
  if (tree == PDNameTree()) return;
  for (const std::string& key : KeysOf(name)) {
    HostDocument_NameTreeRemove(tree, key.data(), key.size());
  }
}
