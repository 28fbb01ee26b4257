// Reads strings, names and streams alike.
#include "foundation/object_bytes.h"

#include "foundation/stream.h"
#include "tezra/host/kernel.h"

std::string TextBytesOf(CosObj object) {
  switch (HostObjects_GetType(object)) {
    case CosType::kString: {
      size_t size = 0;
      const char* bytes = HostObjects_GetStringValue(object, &size);
      return {bytes, size};
    }
    case CosType::kName:
      return HostKernel_AtomToString(HostObjects_GetNameValue(object));
    case CosType::kStream:
      return ReadAll(OwnedStream(HostObjects_OpenStream(object, CosStreamForm::kDecoded)).get());
    default:
      return {};
  }
}
