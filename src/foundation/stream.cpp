// Reads a host stream to its end.
#include "foundation/stream.h"

std::string ReadAll(QSStm stream) {
  std::string bytes;
  char block[4096];
  while (const size_t count = HostUtility_ReadStream(block, 1, sizeof block, stream)) {
    bytes.append(block, count);
  }
  return bytes;
}
