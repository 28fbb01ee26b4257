// Byte ranges, copy-on-write blobs and byte sources.
#include "Common/QSUtil/Public/Memory.h"

#include <algorithm>
#include <stdexcept>

namespace QSUtil {

class CMemBlob::CMemBlobValue : public CBase, public CRefCount {
 public:
  CMemBlobValue(unsigned long capacity, unsigned long step)
      : data_(capacity ? static_cast<unsigned char*>(qc_sure_alloc(capacity)) : nullptr),
        capacity_(capacity),
        step_(step ? step : kDefaultGrowthStep) {}
  ~CMemBlobValue() override { qc_free(data_); }

  void acquire() { ++count_; }
  void release() {
    if (--count_ == 0) delete this;
  }
  bool isShared() const { return count_ >= 2; }
  bool isShareable() const { return shareable_; }

  // A failed reallocation leaves the old block in place.
  void reallocate(unsigned long capacity) {
    data_ = static_cast<unsigned char*>(qc_sure_realloc(data_, capacity));
    capacity_ = capacity;
  }

  unsigned char* data() const { return data_; }
  unsigned long capacity() const { return capacity_; }
  unsigned long step() const { return step_; }

 private:
  bool shareable_ = true;
  unsigned char* data_;
  unsigned long capacity_;
  unsigned long step_;
};

bool IConstMem::operator<=(const IConstMem& other) const {
  if (size() != other.size()) return size() < other.size();
  return qc_memcmp(data(), other.data(), size()) <= 0;
}

bool IConstMem::equals(const unsigned char* bytes, unsigned long count) const {
  return size() == count && qc_memcmp(data(), bytes, count) == 0;
}

bool IConstMem::less(const unsigned char* bytes, unsigned long count) const {
  if (size() != count) return size() < count;
  return qc_memcmp(data(), bytes, count) < 0;
}

void IConstMem::copyTo(unsigned char* destination) const {
  qc_memmove(destination, data(), size());
}

CMemBlob IConstMem::operator+(const IConstMem& other) const {
  CMemBlob sum(size() + other.size(), kDefaultGrowthStep);
  sum.append(*this);
  sum.append(other);
  return sum;
}

CMemBlob::CByteProxy::operator unsigned char() const { return blob_->data()[index_]; }

CMemBlob::CByteProxy& CMemBlob::CByteProxy::operator=(unsigned char byte) {
  blob_->writeableData()[index_] = byte;
  return *this;
}

CMemBlob::CMemBlob(unsigned long capacity, unsigned long step) {
  takeValue(new CMemBlobValue(capacity, step), 0, 0);
}

CMemBlob::CMemBlob(const unsigned char* bytes, unsigned long count, unsigned long step) {
  assignBytes(bytes, count, 0, kWholeRange, step);
}

CMemBlob::CMemBlob(const unsigned char* bytes, unsigned long count, unsigned long offset,
                   unsigned long length, unsigned long step) {
  assignBytes(bytes, count, offset, length, step);
}

CMemBlob::CMemBlob(const CMemBlob& other, unsigned long step) : CBase(), IConstMem(other) {
  assignBlob(other, 0, kWholeRange, step);
}

CMemBlob::CMemBlob(const CMemBlob& other, unsigned long offset, unsigned long length,
                   unsigned long step) {
  assignBlob(other, offset, length, step);
}

CMemBlob::CMemBlob(const IConstMem& other, unsigned long step)
    : CMemBlob(other, 0, kWholeRange, step) {}

CMemBlob::CMemBlob(const IConstMem& other, unsigned long offset, unsigned long length,
                   unsigned long step) {
  if (const auto* blob = dynamic_cast<const CMemBlob*>(&other)) {
    assignBlob(*blob, offset, length, step);
  } else {
    assignBytes(other.data(), other.size(), offset, length, step);
  }
}

CMemBlob::~CMemBlob() {
  if (value_) value_->release();
}

CMemBlob& CMemBlob::operator=(const CMemBlob& other) {
  if (&other != this) {
    CMemBlob copy(other, kDefaultGrowthStep);
    swap(copy);
  }
  return *this;
}

CMemBlob& CMemBlob::operator=(const IConstMem& other) {
  if (&other != this) {
    CMemBlob copy(other, kDefaultGrowthStep);
    swap(copy);
  }
  return *this;
}

void CMemBlob::swap(CMemBlob& other) noexcept {
  std::swap(offset_, other.offset_);
  std::swap(size_, other.size_);
  std::swap(value_, other.value_);
}

const unsigned char* CMemBlob::data() const {
  return value_->data() ? value_->data() + offset_ : nullptr;
}

unsigned long CMemBlob::capacity() const { return value_->isShared() ? size_ : value_->capacity(); }

bool CMemBlob::isShared() const { return value_->isShared(); }

void CMemBlob::takeValue(CMemBlobValue* value, unsigned long offset, unsigned long size) noexcept {
  value->acquire();
  if (value_) value_->release();
  value_ = value;
  offset_ = offset;
  size_ = size;
}

// The new value is always made before the old one is dropped, so a failure changes nothing.
void CMemBlob::assignBytes(const unsigned char* bytes, unsigned long count, unsigned long offset,
                           unsigned long length, unsigned long step) {
  const unsigned long start = std::min(offset, count);
  length = std::min(length, count - start);
  if (length == 0) {
    takeValue(new CMemBlobValue(0, step), 0, 0);
  } else if (value_ && !value_->isShared() && value_->capacity() >= length) {
    qc_memmove(value_->data(), bytes + start, length);
    offset_ = 0;
    size_ = length;
  } else {
    auto* value = new CMemBlobValue(length, step);
    qc_memcpy(value->data(), bytes + start, length);
    takeValue(value, 0, length);
  }
}

void CMemBlob::assignBlob(const CMemBlob& other, unsigned long offset, unsigned long length,
                          unsigned long step) {
  const unsigned long start = std::min(offset, other.size_);
  length = std::min(length, other.size_ - start);
  if (length == 0) {
    takeValue(new CMemBlobValue(0, step), 0, 0);
  } else if (other.value_ == value_) {
    offset_ = other.offset_ + start;
    size_ = length;
  } else if (other.value_->isShareable()) {
    takeValue(other.value_, other.offset_ + start, length);
  } else {
    auto* value = new CMemBlobValue(length, other.value_->step());
    qc_memcpy(value->data(), other.data() + start, length);
    takeValue(value, 0, length);
  }
}

void CMemBlob::copyFrom(const unsigned char* bytes, unsigned long count) {
  assignBytes(bytes, count, 0, kWholeRange, value_->step());
}

void CMemBlob::clear() { takeValue(new CMemBlobValue(0, value_->step()), 0, 0); }

CMemBlob& CMemBlob::append(const unsigned char* bytes, unsigned long count) {
  if (count == 0) return *this;
  const unsigned char* block = value_->data();
  if (block && bytes >= block && bytes < block + value_->capacity()) {
    // The bytes are our own, and growing may move or free them.
    const CMemBlob copy(bytes, count, kDefaultGrowthStep);
    return append(copy.data(), count);
  }
  const unsigned long end = size_;
  resize(size_ + count);
  qc_memmove(value_->data() + offset_ + end, bytes, count);
  return *this;
}

void CMemBlob::reserve(unsigned long count) {
  if (capacity() >= count) return;
  if (value_->isShared()) {
    detach(count);
  } else {
    value_->reallocate(count);
  }
}

void CMemBlob::shrink() {
  if (!value_->isShared()) detach(size_);
}

void CMemBlob::resize(unsigned long count) {
  if (count == size_) return;
  if (count == 0) {
    clear();
  } else if (count < size_) {
    size_ = count;
  } else if (value_->isShared()) {
    detach(count);
    size_ = count;
  } else if (offset_ + count <= value_->capacity()) {
    size_ = count;
  } else {
    if (offset_ != 0) {
      qc_memmove(value_->data(), value_->data() + offset_, size_);
      offset_ = 0;
    }
    const unsigned long capacity = value_->capacity();
    if (count > capacity) {
      const unsigned long step = value_->step();
      value_->reallocate(capacity + ((count - capacity) / step + 1) * step);
    }
    size_ = count;
  }
}

void CMemBlob::resize(unsigned long count, unsigned char fill) {
  const unsigned long before = size_;
  resize(count);
  if (count > before) qc_memset(value_->data() + offset_ + before, fill, count - before);
}

unsigned char* CMemBlob::writeableData() {
  if (value_->isShared()) detach(0);
  return value_->data() ? value_->data() + offset_ : nullptr;
}

void CMemBlob::setAllBytesTo(unsigned char byte) {
  unsigned char* bytes = writeableData();
  if (bytes) qc_memset(bytes, byte, size_);
}

void CMemBlob::detach(unsigned long capacity) {
  auto* value = new CMemBlobValue(std::max(capacity, size_), value_->step());
  if (size_) qc_memcpy(value->data(), data(), size_);
  takeValue(value, 0, size_);
}

unsigned long CMemBlob::checked(unsigned long index) const {
  if (index >= size_) throw std::out_of_range("byte index past the end of a blob");
  return index;
}

CDataSource::CDataSource(const IConstMem& range)
    : start_(range.data()), remaining_(range.size()), total_(range.size()) {
  if (const auto* blob = dynamic_cast<const CMemBlob*>(&range)) {
    blob_ = new CMemBlob(*blob, kDefaultGrowthStep);
    start_ = blob_->data();
  }
  current_ = start_;
}

CDataSource::~CDataSource() { delete blob_; }

void CDataSource::reset() const {
  current_ = start_;
  remaining_ = total_;
}

CConstMem CDataSource::getData(unsigned long count) const {
  const unsigned long taken = std::min(count, remaining_);
  const CConstMem piece(current_, taken);
  current_ += taken;
  remaining_ -= taken;
  return piece;
}

}  // namespace QSUtil
