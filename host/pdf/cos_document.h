// A file of PDF objects, and the way between its objects and their handles.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qpdf/QPDF.hh>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "pdf/object_table.h"
#include "tezra/types.h"

struct _t_CosDoc {
 public:
  static constexpr std::string_view kPdfHeader = "%PDF-";

  // A PDF document with an empty page tree.
  _t_CosDoc();
  // Reads the bytes of a file that has this header; the file itself is not needed again. Raises
  // kErrorWrongPassword or kErrorDamagedDocument, with the name in the message.
  _t_CosDoc(const std::string& name, std::string bytes, const std::string& password = {},
            std::string_view header = kPdfHeader);
  _t_CosDoc(const _t_CosDoc&) = delete;
  _t_CosDoc& operator=(const _t_CosDoc&) = delete;
  ~_t_CosDoc();

  QPDF& pdf() { return pdf_; }
  host::ObjectTable& objects() { return objects_; }
  // Never the same for two documents, and never 0.
  uint32_t serial() const { return serial_; }

  // The document as a PDF file, encrypted as its input was.
  std::string Serialize();
  // The same without encryption, for readers that the password has not been given to.
  std::string SerializePlain();
  // What the document was read from; empty for a new one.
  const std::string& input() const { return *input_; }
  // The same bytes, for a reader that may outlive the document.
  std::shared_ptr<const std::string> sharedInput() const { return input_; }

  // Gives an indirect object the value that the file read had for it, whose references lead to the
  // same numbers here. An object that the file did not have stays as it is.
  void RevertObject(QPDFObjGen number);

  // Whoever edits objects through pdf() calls this.
  void NoteChange() {
    dirty_ = true;
    ++changeCount_;
  }
  // Grows with every edit and is never reset, so that a cache can tell when it is stale.
  uint64_t changeCount() const { return changeCount_; }
  // The host's object operations call this for their edits, which may change anything, such as
  // the page tree, without libqpdf's knowing.
  void NoteObjectEdit() {
    ++objectEdits_;
    NoteChange();
  }
  // Grows with those edits alone.
  uint64_t objectEdits() const { return objectEdits_; }
  // The page tree was written anew without libqpdf's list of pages, which is made again only
  // before the document is written, since making it walks the whole tree.
  void NotePagesChanged() { pagesChanged_ = true; }
  // Page operations write the root's /Kids through `write`, which runs once something reads
  // objects by handle or writes the document: libqpdf makes an array anew for any change of it,
  // which for thousands of pages costs far more than the change.
  void DeferPageKids(std::function<void()> write) { deferredKids_ = std::move(write); }
  // The same for the page labels' tree, which page operations would otherwise write anew each.
  void DeferPageLabels(std::function<void()> write) { deferredLabels_ = std::move(write); }
  void WriteDeferredLabels() {
    if (const auto write = std::exchange(deferredLabels_, nullptr)) write();
  }
  void WriteDeferredEdits() {
    if (const auto write = std::exchange(deferredKids_, nullptr)) write();
    WriteDeferredLabels();
  }
  bool dirty() const { return dirty_; }
  void SetDirty(bool dirty) { dirty_ = dirty; }

  // What a part of the host keeps about these objects, such as what it last read of them: made
  // the first time it is asked for, one of each type, and gone with the objects.
  template <class Kept>
  Kept& Keep() {
    std::shared_ptr<void>& kept = kept_[typeid(Kept)];
    if (!kept) kept = std::make_shared<Kept>();
    return *static_cast<Kept*>(kept.get());
  }

 private:
  std::string Written(bool keepEncryption);
  std::string name_;
  // pdf_ reads from it on demand.
  std::shared_ptr<const std::string> input_ = std::make_shared<const std::string>();
  std::string password_;
  QPDF pdf_;
  host::ObjectTable objects_;
  uint32_t serial_ = 0;
  uint64_t changeCount_ = 0;
  uint64_t objectEdits_ = 0;
  bool dirty_ = false;
  bool pagesChanged_ = false;
  std::function<void()> deferredKids_;
  std::function<void()> deferredLabels_;
  std::map<std::type_index, std::shared_ptr<void>> kept_;  // Last, so that it goes first.
};

namespace host {

// What was read of a document's objects, read again once they have changed since.
template <class T>
class ReadWhileUnchanged {
 public:
  // The value as `read` gives it, unless it was read at this change count.
  template <class Read>
  T& At(uint64_t changeCount, Read read) {
    if (changeCount_ != changeCount) {
      value_ = read();
      changeCount_ = changeCount;
    }
    return value_;
  }

 private:
  std::optional<uint64_t> changeCount_;
  T value_{};
};

// The handle of one of the document's objects, or of a new direct object meant for it.
CosObj HandleOf(_t_CosDoc& document, QPDFObjectHandle object);

// The object itself, not a copy. Raises when its document has been closed.
QPDFObjectHandle ObjectOf(CosObj handle);

// The handle of a direct number, boolean or name that belongs to no document.
CosObj LooseHandleOf(QPDFObjectHandle scalar);

// Null for the null object and for a loose one. Raises when the document has been closed.
CosDoc DocumentOf(CosObj handle);

// What is kept about the object; null for the null object.
ObjectTable::Entry* EntryOf(CosObj handle);

// Where the bytes of a string with a terminator after them are kept for the handle.
std::string& TerminatedBytesOf(CosObj string);

// Ends a handle, which from then on names the null object.
void ForgetHandle(CosObj handle);

// What a document handle from a plug-in points to; raises unless it is open.
_t_CosDoc& OpenCosDoc(CosDoc document);

}  // namespace host
