// Copies a graph of PDF objects. libqpdf's own copy will not do: it remembers earlier copies, reads
// streams lazily from their source, recurses, and does not work within one document.
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/interrupts.h"
#include "pdf/objects.h"

namespace host {
namespace {

class Copier {
 public:
  Copier(QPDF& target, const LeftOut& leftOut) : target_(target), leftOut_(leftOut) {}

  QPDFObjectHandle Copy(const QPDFObjectHandle& root) {
    QPDFObjectHandle result = CopyOf(root);
    while (!unfilled_.empty()) {
      RaiseIfStopRequested();
      const auto [source, copy] = std::move(unfilled_.back());
      unfilled_.pop_back();
      Fill(source, copy);
    }
    return result;
  }

 private:
  // The copy of a container is empty until its turn comes.
  QPDFObjectHandle CopyOf(QPDFObjectHandle source) {
    if (source.isNull()) return QPDFObjectHandle::newNull();
    if (!source.isIndirect()) return Begin(source);
    QPDFObjectHandle& copy = copies_[int64_t{source.getGeneration()} << 32 | source.getObjectID()];
    if (!copy.isInitialized()) {
      if (leftOut_ && leftOut_(source)) return copy = QPDFObjectHandle::newNull();
      copy = Begin(source);
      if (!copy.isIndirect()) copy = target_.makeIndirectObject(copy);
    }
    return copy;
  }

  QPDFObjectHandle Begin(QPDFObjectHandle& source) {
    if (source.isScalar()) return source.shallowCopy();
    QPDFObjectHandle copy = source.isStream()  ? target_.newStream()
                            : source.isArray() ? QPDFObjectHandle::newArray()
                                               : QPDFObjectHandle::newDictionary();
    unfilled_.emplace_back(source, copy);
    return copy;
  }

  void Fill(QPDFObjectHandle source, QPDFObjectHandle copy) {
    if (source.isArray()) {
      for (const auto& element : source.getArrayAsVector()) copy.appendItem(CopyOf(element));
    } else if (source.isDictionary()) {
      for (const auto& [key, value] : source.getDictAsMap()) copy.replaceKey(key, CopyOf(value));
    } else if (source.isStream()) {
      Fill(source.getDict(), copy.getDict());
      copy.replaceStreamData(StreamDataOf(source, CosStreamForm::kStored), {}, {});
    }
  }

  QPDF& target_;
  const LeftOut& leftOut_;
  std::unordered_map<int64_t, QPDFObjectHandle> copies_;  // By generation and object number.
  std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> unfilled_;
};

}  // namespace

QPDFObjectHandle DeepCopy(const QPDFObjectHandle& object, QPDF& target, const LeftOut& leftOut) {
  return Copier(target, leftOut).Copy(object);
}

CosObj HostObjects_CopyObject(CosObj object, CosDoc target) {
  _t_CosDoc& document = OpenCosDoc(target);
  return HandleOf(document, DeepCopy(ObjectOf(object), document.pdf()));
}

}  // namespace host
