// Documents and their pages, as the host's own code uses them.
//
// The records behind the handles are never freed, only emptied, so a stale handle is always
// recognised and no address is used twice.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pdf/cos_document.h"
#include "tezra/host/documents.h"
#include "tezra/host/permissions.h"

namespace host {
// In user space, normalised.
struct Box {
  double left, bottom, right, top;
  double Width() const { return right - left; }
  double Height() const { return top - bottom; }
};
}  // namespace host

struct _t_PDPage {
  PDDoc doc;
  QPDFObjGen id;
  size_t lastNumber;  // Where it was last seen.
  // Its boxes and rotation as `pdf/page_geometry.cpp` read them, each when first asked for, since
  // a page is asked for them again and again, as for each box of it.
  struct Geometry {
    std::optional<host::Box> media;
    std::optional<host::Box> crop;
    std::optional<int32_t> rotation;
  };
  host::ReadWhileUnchanged<Geometry> geometry;
  // The page's annotation dictionaries as they were at the document's change count
  // `annotationsAt`, so that going through them by index costs each one once.
  std::vector<QPDFObjectHandle> annotations;
  std::optional<uint64_t> annotationsAt;
};

namespace host {
struct PageUses;
class PackedObjects;
}  // namespace host

struct _t_PDDoc {
  enum class State { kOpen, kClosing, kClosed };

  State state = State::kOpen;
  int32_t references = 1;  // Not counting the window's.
  QVDoc window = nullptr;
  uint32_t flags = 0;  // Without kDocDirty, which the objects keep.
  QSFile file = nullptr;
  // The file that it was read from, with all links resolved; empty for a new document.
  std::filesystem::path origin;
  PermHandler permHandler;
  // Use CosDocOf. Held apart, so that the record of a closed document keeps only a few bytes.
  std::unique_ptr<_t_CosDoc> objects;
  std::map<QPDFObjGen, _t_PDPage> pageRecords;
  // How the pages are kept, and when these change, is told in pages.cpp. While the pages are
  // unlisted, a page costs what reaching it costs, and `pageCount` is none where the root's count
  // is no count.
  bool pagesUnlisted = false;
  // While the pages are unlisted and the document unchanged, a page that its file packs into a
  // stream of objects is read alone from there.
  std::shared_ptr<host::PackedObjects> packed;
  // The objects' edit count when libqpdf last listed the pages, which it lists again after any
  // edit through the object operations, since such an edit may have changed the tree.
  uint64_t pagesListedAt = 0;
  std::optional<int32_t> pageCount;
  std::optional<uint64_t> pageCountAt;
  // The page last found through the counts, at the number and change count then: a page is
  // asked for again and again, by each member that reads it.
  struct Found {
    int32_t number;
    uint64_t changeCount;
    _t_PDPage* page;
  };
  std::optional<Found> lastFound;
  // The pages in their order once listed, and the /Kids of the root as the page operations last
  // wrote it: while the root still holds that array, the tree is their flat list.
  std::optional<std::vector<QPDFObjectHandle>> pages;
  QPDFObjectHandle flatKids;
  // Where the destinations that lead to each page are kept, while it stays true.
  std::shared_ptr<host::PageUses> pageUses;
  // The Info entries that its XMP packet mirrors, as its file holds them.
  std::map<std::string, std::string> savedInfo;
};

namespace host {

// A password that opening tries on each encrypted file, before asking: as the user's, and for a
// file that opens without one, as the owner's, which lifts its restrictions.
void GivePassword(std::string password);

// Both announce a document that has one reference. Opening raises one line that names the file and
// the cause; a password is the next queued answer.
PDDoc NewDocument();
PDDoc OpenDocument(const std::filesystem::path& path, PasswordPrompt prompt,
                   QSFileSys fileSys = nullptr);

// See HostDocument_Save. The path is absolute.
void SaveDocument(PDDoc doc, const std::filesystem::path& path,
                  PDSaveFlags flags = PDSaveFlags::kNone, QSFileSys fileSys = nullptr);

// Closes a document that has neither references nor a window. That is announced at once, but its
// objects last until the outermost call into a plug-in, or from one into the host, has returned.
void CloseDocumentIfUnused(PDDoc doc);

// Closes the documents that have no window, whatever their references.
void CloseRemainingDocuments();

// Null when no open document has that file.
PDDoc FindDocument(const std::filesystem::path& path);

inline bool IsOpen(PDDoc doc) { return doc && doc->state != _t_PDDoc::State::kClosed; }

// These raise for null and for a closed document.
_t_PDDoc& Live(PDDoc doc);
_t_CosDoc& CosDocOf(PDDoc doc);
QPDFObjectHandle CatalogOf(PDDoc doc);
// Empty for a document without a file.
std::filesystem::path FilePathOf(PDDoc doc);

// The page dictionaries in their order; valid until pages are added or removed.
const std::vector<QPDFObjectHandle>& PagesOf(PDDoc doc);
// Raises kErrorNoSuchPage.
PDPage PageAt(PDDoc doc, int32_t number);
// The object of the page at a number, found where a sound tree's counts allow without reading the
// page itself, which costs the whole stream of objects that holds it. Raises kErrorNoSuchPage.
QPDFObjGen PageIdAt(PDDoc doc, int32_t number);
QPDFObjectHandle DictionaryOf(PDPage page);
// The same, to be read and never changed; while the document is as read, a copy of what its file
// holds, so that reading a page does not cost the whole stream of objects that holds it.
QPDFObjectHandle PageValuesOf(PDPage page);
// How many annotation lists of pages have been read since the start, so that tests can tell what
// going through annotations costs.
uint64_t AnnotationListsRead();
// -1 for an object that is not one of the document's pages.
int32_t PageNumberOf(PDDoc doc, const QPDFObjectHandle& object);

// Raises kErrorDamagedDocument, naming the file, unless the pages can be listed, if need be as
// libqpdf repairs them; a repair is told on standard error. Gives the tree's root the number of
// pages that were found. A file read without faults whose tree's nodes agree with their counts is
// left as it is, and its pages are read when they are first needed. The faults are those that
// reading the file repaired.
void CheckPageTree(PDDoc doc, std::vector<std::string> faults);

}  // namespace host
