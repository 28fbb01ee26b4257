// Memory streams, streams served by a plug-in's procedures, and reading and writing any stream.
#include "core/stream.h"

#include <utility>

#include "core/error.h"
#include "tezra/host/utility.h"

_t_QSStm::~_t_QSStm() = default;

size_t _t_QSStm::Read(std::span<char>) {
  host::Raise(kErrorFileRead, "The stream cannot be read.");
}

size_t _t_QSStm::Write(std::string_view) {
  host::Raise(kErrorFileWrite, "The stream cannot be written.");
}

namespace host {
namespace {

class MemoryStream final : public _t_QSStm {
 public:
  explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}

  size_t Read(std::span<char> buffer) override {
    const size_t count = bytes_.copy(buffer.data(), buffer.size(), position_);
    position_ += count;
    return count;
  }

 private:
  std::string bytes_;
  size_t position_ = 0;
};

class HandlerStream final : public _t_QSStm {
 public:
  HandlerStream(const QSStmHandler& handler, void* clientData)
      : handler_(handler), clientData_(clientData) {}

  ~HandlerStream() override {
    if (handler_.destroy) Try([this] { handler_.destroy(clientData_); });
  }

  // A procedure that has reported the end is not asked again.
  size_t Read(std::span<char> buffer) override {
    if (!handler_.read) return _t_QSStm::Read(buffer);
    if (ended_) return 0;
    const size_t count = handler_.read(buffer.data(), buffer.size(), clientData_);
    if (count > buffer.size()) Raise(kErrorFileRead, "The stream's read procedure failed.");
    ended_ = count == 0;
    return count;
  }

  size_t Write(std::string_view bytes) override {
    if (!handler_.write) return _t_QSStm::Write(bytes);
    const size_t count = handler_.write(bytes.data(), bytes.size(), clientData_);
    if (count > bytes.size()) Raise(kErrorFileWrite, "The stream's write procedure failed.");
    return count;
  }

 private:
  QSStmHandler handler_;
  void* clientData_;
  bool ended_ = false;
};

size_t SizeOfItems(const char* items, size_t itemSize, size_t count) {
  Require(itemSize > 0 && count <= SIZE_MAX / itemSize && (items || count == 0));
  return itemSize * count;
}

}  // namespace

QSStm NewMemoryStream(std::string bytes) { return new MemoryStream(std::move(bytes)); }

std::string ReadAll(QSStm stream) {
  std::string bytes;
  char block[16384];
  while (const size_t count = Deref(stream).Read(block)) bytes.append(block, count);
  return bytes;
}

void WriteAll(QSStm stream, std::string_view bytes) {
  if (HostUtility_WriteStream(bytes.data(), 1, bytes.size(), stream) < bytes.size()) {
    Raise(kErrorFileWrite, "The stream takes no more bytes.");
  }
}

QSStm HostUtility_OpenMemoryStream(const char* bytes, size_t size) {
  Require(bytes || size == 0);
  return NewMemoryStream(std::string(bytes, bytes + size));
}

QSStm HostUtility_NewStreamFromHandler(const QSStmHandler* handler, void* clientData) {
  return new HandlerStream(Deref(handler), clientData);
}

QSStm HostUtility_NewProcReadStream(QSStmReadProc read, void* clientData) {
  return new HandlerStream({.read = read}, clientData);
}

QSStm HostUtility_NewProcWriteStream(QSStmWriteProc write, QSStmDestroyProc destroy,
                                     void* clientData) {
  return new HandlerStream({.write = write, .destroy = destroy}, clientData);
}

size_t HostUtility_ReadStream(char* buffer, size_t itemSize, size_t count, QSStm stream) {
  const size_t size = SizeOfItems(buffer, itemSize, count);
  size_t done = 0;
  while (done < size) {
    const size_t step = Deref(stream).Read({buffer + done, size - done});
    if (step == 0) break;
    done += step;
  }
  return done / itemSize;
}

size_t HostUtility_WriteStream(const char* bytes, size_t itemSize, size_t count, QSStm stream) {
  const size_t size = SizeOfItems(bytes, itemSize, count);
  size_t done = 0;
  while (done < size) {
    const size_t step = Deref(stream).Write({bytes + done, size - done});
    if (step == 0) break;
    done += step;
  }
  return done / itemSize;
}

void HostUtility_CloseStream(QSStm stream) { delete stream; }

}  // namespace host
