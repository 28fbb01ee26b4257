// Base16 and base64 text of byte ranges (RFC 4648), and blocks of PEM-style text (RFC 7468).
//
// Decoders skip every byte that is not a digit or letter of their alphabet, so line ends and pad
// characters cost nothing, and malformed text is never an error.
#pragma once

#include "Common/QSUtil/Public/Exceptions.h"
#include "Common/QSUtil/Public/Memory.h"

namespace QSUtil {

// Two upper-case digits per byte and a zero byte. A group length puts a space after every so many
// digits, never after the last.
CMemBlob base16Encode(const IConstMem& source);
CMemBlob base16Encode(const IConstMem& source, unsigned long groupLength);
// A digit without a partner at the end is the high half of one more byte.
CMemBlob base16Decode(const IConstMem& source);

// The text and a zero byte. With a line length and a separator, the separator (its alphabet
// letters made spaces) goes between lines.
CMemBlob base64Encode(const IConstMem& source, long lineLength = 0,
                      const char* lineSeparator = nullptr);
// Reads the URL-safe letters as well. A pad character ends no group.
CMemBlob base64Decode(const IConstMem& source);

struct PEMThingy {
  ByteString label;
  CMemBlob data;
};

template <class T>
class IOutputIterator : public VirtualDestructor {
 public:
  virtual IOutputIterator* copy() const = 0;
  virtual void write(T& element) = 0;
};

class CVirtualInserterBase : public CBase {};

// Inserts before a fixed position, so that what is written keeps its order.
template <class T, class List, class Position>
class CVirtualInserter : public IOutputIterator<T>, public CVirtualInserterBase {
 public:
  CVirtualInserter(List& list, Position position) : list_(&list), position_(position) {}
  IOutputIterator<T>* copy() const override { return new CVirtualInserter(*list_, position_); }
  void write(T& element) override { list_->insert(position_, element); }

 private:
  List* list_;
  Position position_;
};

// Owns one output iterator.
template <class T>
class COutputIterator {
 public:
  explicit COutputIterator(IOutputIterator<T>* iterator) : iterator_(iterator) {}
  COutputIterator(const COutputIterator& other) : iterator_(other.iterator_->copy()) {}
  COutputIterator& operator=(const COutputIterator&) = delete;
  ~COutputIterator() { delete iterator_; }

  void write(T& element) const { iterator_->write(element); }

 private:
  IOutputIterator<T>* iterator_;
};

using PEMList = STLList<PEMThingy>;
using PEMOutput = COutputIterator<const PEMThingy>;

PEMOutput virtual_inserter(PEMList& list, PEMList::iterator position);
PEMOutput virtual_back_inserter(PEMList& list);

// Writes each block whose end label matches its begin label, in text order.
void readPEMBundle(const IConstMem& source, const PEMOutput& output);
// The data of the one block with a wanted label; throws kNoPemBlock or kSeveralPemBlocks.
CMemBlob readPEMSingleton(const IConstMem& source, const char* label);
CMemBlob readPEMSingleton(const IConstMem& source, const char* label, const char* otherLabel);

}  // namespace QSUtil
