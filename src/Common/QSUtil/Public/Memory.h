// Byte ranges of the utility library: read-only views, copy-on-write blobs and byte sources.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <new>
#include <string>

#include "Common/QSUtil/Public/MemImports.h"

namespace QSUtil {

class VirtualDestructor {
 public:
  virtual ~VirtualDestructor() = default;
};

// The library's concrete classes live in memory from its imports.
class CBase {
 public:
  static void* operator new(size_t size) { return qc_sure_alloc(size); }
  static void operator delete(void* block) { qc_free(block); }
};

class CMemBlob;

class IConstMem : public VirtualDestructor {
 public:
  virtual const unsigned char* data() const = 0;
  virtual unsigned long size() const = 0;

  bool operator==(const IConstMem& other) const { return equals(other.data(), other.size()); }
  // A shorter range comes first; ranges of one size compare bytewise, as unsigned bytes.
  bool operator<(const IConstMem& other) const { return less(other.data(), other.size()); }
  bool operator<=(const IConstMem& other) const;
  bool equals(const unsigned char* bytes, unsigned long count) const;
  bool less(const unsigned char* bytes, unsigned long count) const;
  // The caller provides the room.
  void copyTo(unsigned char* destination) const;
  CMemBlob operator+(const IConstMem& other) const;
};

// A view of bytes that belong to someone else and must outlive it.
class CConstMem : public CBase, public IConstMem {
 public:
  CConstMem() = default;
  CConstMem(const unsigned char* bytes, unsigned long count) : data_(bytes), size_(count) {}
  CConstMem(const char* bytes, unsigned long count)
      : CConstMem(reinterpret_cast<const unsigned char*>(bytes), count) {}

  const unsigned char* data() const override { return data_; }
  unsigned long size() const override { return size_; }

 private:
  const unsigned char* data_ = nullptr;
  unsigned long size_ = 0;
};

class CRefCount {
 public:
  virtual ~CRefCount() = default;

 protected:
  int32_t count_ = 0;
};

inline constexpr unsigned long kDefaultGrowthStep = 64;
// As a count: every byte from the offset on.
inline constexpr unsigned long kWholeRange = 0xFFFFFFFF;

// A window on a block that blobs share until one of them writes.
class CMemBlob : public CBase, public IConstMem {
 public:
  class CMemBlobValue;

  // Indexing a blob. Writing through it gives the blob a value of its own first.
  class CByteProxy {
   public:
    CByteProxy(CMemBlob& blob, unsigned long index) : blob_(&blob), index_(index) {}
    operator unsigned char() const;
    CByteProxy& operator=(unsigned char byte);
    // Reads the byte before writing it, so a proxy may be assigned itself.
    CByteProxy& operator=(const CByteProxy& other) {  // NOLINT(bugprone-unhandled-self-assignment)
      return *this = static_cast<unsigned char>(other);
    }

   private:
    CMemBlob* blob_;
    unsigned long index_;
  };

  explicit CMemBlob(unsigned long capacity = 0, unsigned long step = kDefaultGrowthStep);
  CMemBlob(const unsigned char* bytes, unsigned long count,
           unsigned long step = kDefaultGrowthStep);
  CMemBlob(const unsigned char* bytes, unsigned long count, unsigned long offset,
           unsigned long length, unsigned long step = kDefaultGrowthStep);
  CMemBlob(const CMemBlob& other, unsigned long step = kDefaultGrowthStep);
  CMemBlob(const CMemBlob& other, unsigned long offset, unsigned long length,
           unsigned long step = kDefaultGrowthStep);
  CMemBlob(const IConstMem& other, unsigned long step = kDefaultGrowthStep);
  CMemBlob(const IConstMem& other, unsigned long offset, unsigned long length,
           unsigned long step = kDefaultGrowthStep);
  ~CMemBlob() override;

  CMemBlob& operator=(const CMemBlob& other);
  CMemBlob& operator=(const IConstMem& other);
  void swap(CMemBlob& other) noexcept;

  const unsigned char* data() const override;
  unsigned long size() const override { return size_; }
  // The bytes that can be written without a new block; a shared blob has none to spare.
  unsigned long capacity() const;
  bool isShared() const;

  void copyFrom(const unsigned char* bytes, unsigned long count);
  void clear();
  CMemBlob& append(const unsigned char* bytes, unsigned long count);
  CMemBlob& append(const IConstMem& other) { return append(other.data(), other.size()); }
  CMemBlob& append(unsigned char byte) { return append(&byte, 1); }
  CMemBlob& operator+=(const IConstMem& other) { return append(other); }
  CMemBlob& operator+=(unsigned char byte) { return append(byte); }

  void reserve(unsigned long count);
  void shrink();
  // Bytes added by growing are left as they were, or set to the fill byte.
  void resize(unsigned long count);
  void resize(unsigned long count, unsigned char fill);
  unsigned char* writeableData();
  void setAllBytesTo(unsigned char byte);
  // A value of its own, of at least the given capacity and never less than the size.
  void detach(unsigned long capacity);

  // Both throw std::out_of_range for an index at or past the size.
  CByteProxy operator[](unsigned long index) { return CByteProxy(*this, checked(index)); }
  unsigned char operator[](unsigned long index) const { return data()[checked(index)]; }

 private:
  unsigned long checked(unsigned long index) const;
  void assignBytes(const unsigned char* bytes, unsigned long count, unsigned long offset,
                   unsigned long length, unsigned long step);
  void assignBlob(const CMemBlob& other, unsigned long offset, unsigned long length,
                  unsigned long step);
  void takeValue(CMemBlobValue* value, unsigned long offset, unsigned long size) noexcept;

  unsigned long offset_ = 0;
  unsigned long size_ = 0;
  CMemBlobValue* value_ = nullptr;
};

class IDataSource : public VirtualDestructor {
 public:
  virtual void reset() const = 0;
  virtual bool more() const = 0;
  virtual CConstMem getData(unsigned long count) const = 0;
};

// Hands out the bytes of one range in pieces. A blob's bytes are kept alive while it reads them.
class CDataSource : public CBase, public IDataSource {
 public:
  CDataSource() = default;
  explicit CDataSource(const IConstMem& range);
  CDataSource(const CDataSource&) = delete;
  CDataSource& operator=(const CDataSource&) = delete;
  ~CDataSource() override;

  void reset() const override;
  bool more() const override { return remaining_ != 0; }
  CConstMem getData(unsigned long count) const override;

 private:
  CMemBlob* blob_ = nullptr;
  mutable const unsigned char* current_ = nullptr;
  const unsigned char* start_ = nullptr;
  mutable unsigned long remaining_ = 0;
  unsigned long total_ = 0;
};

// The allocator of the library's strings and lists.
template <class T>
struct CAllocator {
  using value_type = T;

  CAllocator() = default;
  template <class Other>
  CAllocator(const CAllocator<Other>&) {}

  T* allocate(size_t count) { return static_cast<T*>(qc_sure_alloc(count * sizeof(T))); }
  void deallocate(T* block, size_t) { qc_free(block); }

  friend bool operator==(CAllocator, CAllocator) { return true; }
};

using ByteString = std::basic_string<char, std::char_traits<char>, CAllocator<char>>;
template <class T>
using STLList = std::list<T, CAllocator<T>>;

}  // namespace QSUtil
