// Streams of bytes, as the host hands them to plug-ins.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "tezra/types.h"

// A kind of stream overrides the direction that it has; the other one raises.
// HostUtility_CloseStream deletes the stream.
struct _t_QSStm {
  _t_QSStm() = default;
  _t_QSStm(const _t_QSStm&) = delete;
  _t_QSStm& operator=(const _t_QSStm&) = delete;
  virtual ~_t_QSStm() = 0;

  // Fills a start of the non-empty buffer and answers its size, which is 0 only at the end.
  virtual size_t Read(std::span<char> buffer);
  // Takes a start of the non-empty bytes and answers its size, which is 0 when nothing more fits.
  virtual size_t Write(std::string_view bytes);
};

namespace host {

// A read stream that owns its bytes. The caller closes it.
QSStm NewMemoryStream(std::string bytes);

// What is left of a stream.
std::string ReadAll(QSStm stream);

// Writes all the bytes, or raises.
void WriteAll(QSStm stream, std::string_view bytes);

}  // namespace host
