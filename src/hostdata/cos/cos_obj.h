// Typed views over the host's PDF objects, and a memory stream that feeds new stream objects.
//
// A view holds nothing but the handle, so any view can be made from any other; the caller chooses
// the one that fits the object. Host errors pass to the caller's frame unless a member says
// otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "foundation/str_class.h"
#include "tezra/host/objects.h"
#include "tezra/host/utility.h"

class CCosObj {
 public:
  // The null object.
  CCosObj() = default;
  CCosObj(CosObj object) : object_(object) {}

  CosObj cosObj() const { return object_; }
  operator CosObj() const { return object_; }

  void clear() { object_ = HostObjects_NewNull(); }
  // Puts an indirect object back as its file has it; other objects have no saved state.
  void revert() const;
  // Null for a null object and for one made without a document.
  CosDoc getCosDoc() const { return HostObjects_GetDocument(object_); }
  CosType getType() const { return HostObjects_GetType(object_); }
  bool isNull() const { return getType() == CosType::kNull; }
  bool isIndirect() const { return HostObjects_IsIndirect(object_); }
  // The same object, not merely an equal value.
  bool operator==(const CCosObj& other) const { return HostObjects_Equal(object_, other.object_); }
  // Ends the object and holds the null object.
  void destroy() {
    HostObjects_Destroy(object_);
    clear();
  }

 protected:
  CosObj object_{};
};

class CCosDict : public CCosObj {
 public:
  using CCosObj::CCosObj;
  CCosDict(const CCosObj& object) : CCosObj(object) {}

  // The value becomes part of the dictionary, so later changes to it show.
  void put(QSAtom key, const CCosObj& value) const { HostObjects_DictPut(object_, key, value); }
  CCosObj get(QSAtom key) const { return HostObjects_DictGet(object_, key); }
  bool known(QSAtom key) const { return HostObjects_DictKnown(object_, key); }
  void remove(QSAtom key) const { HostObjects_DictRemove(object_, key); }
};

class CCosArray : public CCosObj {
 public:
  using CCosObj::CCosObj;
  CCosArray(const CCosObj& object) : CCosObj(object) {}

  // The null object for an index that the array does not have.
  CCosObj get(int32_t index) const { return HostObjects_ArrayGet(object_, index); }
  int32_t size() const { return HostObjects_ArrayLength(object_); }
  // Before the position; one beyond the end appends.
  void insert(int32_t position, const CCosObj& value) const {
    HostObjects_ArrayInsert(object_, position, value);
  }
  // An index beyond the end first lengthens the array with null objects.
  void put(int32_t index, const CCosObj& value) const {
    HostObjects_ArrayPut(object_, index, value);
  }
  void removeNth(int32_t index) const { HostObjects_ArrayRemoveNth(object_, index); }
  // The first element that is this object.
  void remove(CosObj element) const { HostObjects_ArrayRemove(object_, element); }
};

// Either kind of number reads as either kind; the nearest value is given.
class CCosInteger : public CCosObj {
 public:
  using CCosObj::CCosObj;
  CCosInteger(const CCosObj& object) : CCosObj(object) {}
  int32_t value() const { return HostObjects_GetIntegerValue(object_); }
};

class CCosFixed : public CCosObj {
 public:
  using CCosObj::CCosObj;
  CCosFixed(const CCosObj& object) : CCosObj(object) {}
  QSFixed value() const { return HostObjects_GetFixedValue(object_); }
};

class CCosBoolean : public CCosObj {
 public:
  using CCosObj::CCosObj;
  CCosBoolean(const CCosObj& object) : CCosObj(object) {}
  bool value() const { return HostObjects_GetBooleanValue(object_); }
};

class CCosName : public CCosObj {
 public:
  using CCosObj::CCosObj;
  CCosName(const CCosObj& object) : CCosObj(object) {}
  QSAtom value() const { return HostObjects_GetNameValue(object_); }
};

// The dictionary operations reach the stream's dictionary.
class CCosStream : public CCosDict {
 public:
  using CCosDict::CCosDict;
  CCosStream(const CCosObj& object) : CCosDict(object) {}

  // Of the data as stored.
  size_t length() const { return HostObjects_StreamLength(object_); }
  // Raises host error 1 when the dictionary is not one.
  CCosDict dict() const;
  // A read stream that the caller closes.
  QSStm openStream(CosStreamForm form) const { return HostObjects_OpenStream(object_, form); }
};

// Any other type of object reads as no bytes.
class CCosString : public CCosObj {
 public:
  using CCosObj::CCosObj;
  CCosString(const CCosObj& object) : CCosObj(object) {}

  // The host's own bytes, valid as long as the object, or null.
  const char* value(size_t* length = nullptr) const;
  // All bytes, zeros included.
  std::string stringValue() const;
  // A record of the bytes, in the encoding that their mark tells.
  CTZStr tzstrValue() const;
  // A text that the caller destroys, or null for no bytes and on a host error.
  QSText getNewQSText() const;

 private:
  bool IsString() const { return getType() == CosType::kString; }
};

// A read stream over memory of the caller's, which must outlive it. Closes what it holds when it
// goes, so that no stream leaks on a way out that forgot `close`.
class CQSStm {
 public:
  CQSStm() = default;
  CQSStm(const char* data, size_t length) { init(data, length); }
  CQSStm(const CQSStm&) = delete;
  CQSStm& operator=(const CQSStm&) = delete;
  CQSStm(CQSStm&& other) noexcept : stream_(std::exchange(other.stream_, nullptr)) {}
  ~CQSStm();

  // Closes a stream held before.
  void init(const char* data, size_t length);
  void close();
  // The number of whole items read; 0 without a stream.
  size_t read(char* buffer, size_t itemSize, size_t count) const;

  QSStm get() const { return stream_; }

 private:
  QSStm stream_ = nullptr;
};
