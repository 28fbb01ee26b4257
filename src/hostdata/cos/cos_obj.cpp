// The members of the PDF object views that do more than pass a call on.
#include "hostdata/cos/cos_obj.h"

#include "foundation/host_error.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/data.h"
#include "tezra/owned.h"

namespace {

// What a stream with a broken dictionary raises.
constexpr QSErrorCode kErrorStreamWithoutDict = 1;

using HostCopy = Owned<char*, HostUtility_Free>;

}  // namespace

void CCosObj::revert() const { HostAuxiliary_RevertObject(object_); }

CCosDict CCosStream::dict() const {
  const CCosDict dictionary = HostObjects_StreamDict(object_);
  if (dictionary.getType() != CosType::kDict) RaiseHostError(kErrorStreamWithoutDict);
  return dictionary;
}

const char* CCosString::value(size_t* length) const {
  // Cleared first so that an object of another type reports no bytes along with the null pointer.
  if (length) *length = 0;
  return IsString() ? HostObjects_GetStringValue(object_, length) : nullptr;
}

std::string CCosString::stringValue() const {
  if (!IsString()) return {};
  size_t length = 0;
  const HostCopy bytes(HostObjects_GetStringCopy(object_, &length));
  // The explicit length keeps embedded zeros; the host's copy is freed once the string has its
  // own.
  return std::string(bytes.get(), length);
}

CTZStr CCosString::tzstrValue() const {
  CTZStr result("", TZEncoding::kPdfDoc);
  TZStrSetBytesFromCosObj(result.get(), object_);
  return result;
}

QSText CCosString::getNewQSText() const {
  // The type check and the copying run inside the guard too, so an error at any step gives null.
  return OrOnHostError<QSText>(nullptr, [&]() -> QSText {
    if (!IsString()) return nullptr;
    size_t length = 0;
    const HostCopy bytes(HostObjects_GetStringCopy(object_, &length));
    return length > 0 ? HostData_TextFromSizedPDFText(bytes.get(), length) : nullptr;
  });
}

CQSStm::~CQSStm() {
  // A destructor must not let an error out, so one from closing is dropped here. Call `close`
  // directly to learn of it.
  IgnoreErrors([&] { close(); });
}

void CQSStm::init(const char* data, size_t length) {
  // Closing first also means that nothing is held if opening the new stream fails.
  close();
  stream_ = HostUtility_OpenMemoryStream(data, length);
}

void CQSStm::close() {
  // The member is emptied before the host call, so the destructor cannot close the same stream
  // again if this one fails.
  if (stream_) HostUtility_CloseStream(std::exchange(stream_, nullptr));
}

size_t CQSStm::read(char* buffer, size_t itemSize, size_t count) const {
  return stream_ ? HostUtility_ReadStream(buffer, itemSize, count, stream_) : 0;
}
