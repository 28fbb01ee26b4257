// The owner of a host document of PDF objects, such as an FDF file, and the maker of its objects.
#pragma once

#include "foundation/path_name.h"
#include "foundation/str_class.h"
#include "hostdata/cos/cos_obj.h"
#include "tezra/host/dates.h"

// Holds a document or none. Copies share the handle and nothing closes it implicitly: whoever made
// or opened the document calls `close`, or `save`, which closes it too.
class CCosDoc {
 public:
  // Header strings of the files that are read and written.
  static constexpr char kPdfHeader[] = "%PDF-";
  static constexpr char kFdfHeader[] = "%FDF-";
  static constexpr char kFdfSaveHeader[] = "%FDF-1.2";

  CCosDoc() = default;
  explicit CCosDoc(CosDoc document) : document_(document) {}
  // The object's document.
  explicit CCosDoc(const CCosObj& object) : document_(object.getCosDoc()) {}

  CosDoc get() const { return document_; }
  explicit operator bool() const { return document_ != nullptr; }

  // A new empty document, unless one is held.
  void create();
  // Reads a file that begins with the header, within its first kilobyte.
  void open(const CQSPathName& path, const char* header);
  // Makes the file hold exactly the document, under a header of eight characters, and closes the
  // document. Raises 0x400a0011 without a document or for a path that is not local; when the file
  // cannot be written, it keeps its old bytes and the document stays open.
  void save(const CQSPathName& path, const char* header);
  // Does nothing when none is held.
  void close();

  void setDirty(bool dirty) const { HostObjects_SetDirty(document_, dirty); }
  // The PDF document that has these objects, or null, also on a host error.
  PDDoc getPDDoc() const;
  CCosDict getRoot() const { return HostObjects_GetRoot(document_); }
  // The null object when there is none.
  CCosDict getInfoDict() const { return HostObjects_GetInfoDict(document_); }

  CCosDict newDict(bool indirect) const { return HostObjects_NewDict(document_, indirect); }
  CCosArray newArray(bool indirect) const { return HostObjects_NewArray(document_, indirect); }
  CCosName newName(QSAtom name, bool indirect) const {
    return HostObjects_NewName(document_, indirect, name);
  }
  CCosInteger newInteger(int32_t value, bool indirect) const {
    return HostObjects_NewInteger(document_, indirect, value);
  }
  CCosFixed newFixed(QSFixed value, bool indirect) const {
    return HostObjects_NewFixed(document_, indirect, value);
  }
  CCosBoolean newBoolean(bool value, bool indirect) const {
    return HostObjects_NewBoolean(document_, indirect, value);
  }
  // Exactly these bytes.
  CCosString newString(const char* bytes, size_t length, bool indirect) const {
    return HostObjects_NewString(document_, indirect, bytes, length);
  }
  // The bytes up to the terminating zero.
  CCosString newString(const char* bytes, bool indirect) const;
  // The text as PDF text; null gives the empty string.
  CCosString newString(QSConstText text, bool indirect) const;
  // The record converted to PDFDocEncoding where every character fits, else to marked UTF-16.
  CCosString newString(const CTZStr& str, bool indirect) const;
  // A date as PDF writes them; null means now. The null object when no date can be made.
  CCosString newDateString(QSDate date, bool indirect) const;
  // An indirect stream of all that is left of the source. Its dictionary starts with the entries
  // of the attributes, which may be the null object.
  CCosStream newStream(const CQSStm& source, const CCosDict& attributes, CosStreamForm form) const;

  // Walks the document's revision values (see HostObjects_EnumRevisionValues). A value counts as a
  // revision unless it is above the one before. With a target of 1 or more, answers the revisions
  // from the first value within one of the target on, or -1 when there is none; with a lower
  // target, all revisions.
  // `count` gets the latter and `largest` the largest value; either may be null. -1 without a
  // document.
  int32_t countRevs(int32_t target, int32_t* count, int32_t* largest) const;

 private:
  CosDoc document_ = nullptr;
};
