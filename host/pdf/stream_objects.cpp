// Makes PDF stream objects and reads their data.
#include <zlib.h>
#include <qpdf/Pl_String.hh>

#include <algorithm>
#include <stdexcept>

#include "core/error.h"
#include "core/stream.h"
#include "pdf/objects.h"

namespace host {
namespace {

// Deflates at zlib's default level with a window and tables no larger than the bytes need, so that
// a small stream costs what its bytes cost rather than zlib's full state. The window holds all the
// bytes and zlib's lookahead, so a small stream is deflated as well as with the full window.
std::string Deflate(const std::string& bytes) {
  constexpr size_t kLookahead = 262;
  constexpr int kSmallestWindowBits = 9;
  // zlib counts the bytes that it is given in 32 bits.
  if (bytes.size() > UINT32_MAX / 2) Raise(kErrorNoMemory, "A stream is too large to compress.");
  int windowBits = kSmallestWindowBits;
  while (windowBits < MAX_WBITS && (size_t{1} << windowBits) < bytes.size() + kLookahead) {
    ++windowBits;
  }
  // Room for all the bytes in one block, as zlib's default memory level gives any smaller stream.
  const int memoryLevel = std::clamp(windowBits - 6, 1, 8);
  z_stream zlib{};
  if (deflateInit2(&zlib, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, memoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    Raise(kErrorNoMemory, "There is no memory to compress a stream.");
  }
  std::string deflated(deflateBound(&zlib, bytes.size()), '\0');
  zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zlib.avail_in = static_cast<uInt>(bytes.size());
  zlib.next_out = reinterpret_cast<Bytef*>(deflated.data());
  zlib.avail_out = static_cast<uInt>(deflated.size());
  const int done = deflate(&zlib, Z_FINISH);
  deflated.resize(zlib.total_out);
  deflateEnd(&zlib);
  if (done != Z_STREAM_END) Raise(kErrorNoMemory, "A stream could not be compressed.");
  return deflated;
}

// Encodes as a stream's dictionary says that its data is.
std::string Encode(std::string bytes, QPDFObjectHandle& dictionary) {
  // libqpdf deflates no bytes to no bytes, which other readers take for damage.
  if (bytes.empty()) dictionary.removeKey("/Filter");
  if (!dictionary.hasKey("/Filter")) return bytes;

  for (auto& filter : dictionary.getKey("/Filter").wrapInArray().getArrayAsVector()) {
    if (!filter.isNameAndEquals("/FlateDecode") || dictionary.hasKey("/DecodeParms")) {
      Raise(kErrorNotImplemented, "A new stream can only be encoded with plain FlateDecode.");
    }
    bytes = Deflate(bytes);
  }
  return bytes;
}

}  // namespace

std::string StreamDataOf(QPDFObjectHandle stream, CosStreamForm form) {
  const bool decode = form == CosStreamForm::kDecoded;
  std::string bytes;
  Pl_String output("stream", nullptr, bytes);
  bool decoded = false;
  try {
    const bool read =
        stream.pipeStreamData(&output, &decoded, 0, decode ? qpdf_dl_all : qpdf_dl_none,
                              /*suppress_warnings=*/true);
    if (read && (decoded || !decode)) return bytes;
  } catch (const std::runtime_error&) {
    // Damage is thrown for data in memory, but answered for data in the input.
  }
  Raise(kErrorDamagedDocument, "The data of the stream " + stream.unparse() + " cannot be read.");
}

CosObj HostObjects_NewStream(CosDoc document, QSStm source, CosStreamForm sourceForm,
                             CosObj attributes) {
  // This comes first because it may run a plug-in's code, which may close the document.
  std::string bytes = ReadAll(source);

  _t_CosDoc& owner = OpenCosDoc(document);
  QPDFObjectHandle dictionary = QPDFObjectHandle::newDictionary();
  if (HostObjects_GetType(attributes) != CosType::kNull) {
    if (DocumentOf(attributes) != document) {
      Raise(kErrorForeignObject, "The stream's attributes belong to another document.");
    }
    dictionary = ObjectOf(attributes, CosType::kDict).unsafeShallowCopy();
  }
  if (sourceForm == CosStreamForm::kDecoded) bytes = Encode(std::move(bytes), dictionary);

  QPDFObjectHandle stream = owner.pdf().newStream();
  stream.replaceDict(dictionary);
  stream.replaceStreamData(bytes, {}, {});
  return HandleOf(owner, stream);
}

void ReplaceStreamDataDeflated(QPDFObjectHandle stream, const std::string& bytes) {
  QPDFObjectHandle dictionary = stream.getDict();
  dictionary.removeKey("/DecodeParms");
  dictionary.replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
  const std::string encoded = Encode(bytes, dictionary);
  stream.replaceStreamData(encoded, dictionary.getKey("/Filter"), QPDFObjectHandle::newNull());
}

QSStm HostObjects_OpenStream(CosObj stream, CosStreamForm form) {
  return NewMemoryStream(StreamDataOf(ObjectOf(stream, CosType::kStream), form));
}

CosObj HostObjects_StreamDict(CosObj stream) {
  const QPDFObjectHandle dictionary = ObjectOf(stream, CosType::kStream).getDict();
  return HandleOf(*DocumentOf(stream), dictionary);
}

// The dictionary's "Length" may be wrong, and includes the padding of encrypted data.
size_t HostObjects_StreamLength(CosObj stream) {
  return StreamDataOf(ObjectOf(stream, CosType::kStream), CosStreamForm::kStored).size();
}

}  // namespace host
