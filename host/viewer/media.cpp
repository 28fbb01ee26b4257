// Sounds: WAV files made into sound objects, and requests to play them, which are only recorded.
#include <cstring>

#include "core/atomic_file.h"
#include "core/error.h"
#include "core/path.h"
#include "pdf/document.h"
#include "pdf/objects.h"
#include "tezra/host/application.h"
#include "tezra/host/files.h"
#include "tezra/host/media.h"
#include "viewer/recorded.h"

namespace host {
namespace {

uint32_t LittleEndian(std::string_view bytes, size_t at, size_t size) {
  uint32_t value = 0;
  for (size_t i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

struct Samples {
  uint32_t rate = 0;
  uint32_t channels = 0;
  uint32_t bits = 0;
  std::string data;  // As a sound object holds them: several bytes to a sample, high byte first.
};

[[noreturn]] void NotWav(const std::filesystem::path& path) {
  Raise(kErrorFileRead, "Cannot import " + path.string() + ": it is no PCM WAV file.");
}

Samples ReadWav(const std::filesystem::path& path, std::string_view file) {
  if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WAVE") {
    NotWav(path);
  }
  Samples samples;
  bool formatSeen = false;
  for (size_t at = 12; at + 8 <= file.size();) {
    const std::string_view id = file.substr(at, 4);
    const size_t size = LittleEndian(file, at + 4, 4);
    const size_t body = at + 8;
    if (size > file.size() - body) NotWav(path);
    if (id == "fmt " && size >= 16) {
      if (LittleEndian(file, body, 2) != 1) NotWav(path);
      samples.channels = LittleEndian(file, body + 2, 2);
      samples.rate = LittleEndian(file, body + 4, 4);
      samples.bits = LittleEndian(file, body + 14, 2);
      formatSeen = true;
    } else if (id == "data" && formatSeen) {
      if (samples.bits != 8 && samples.bits != 16) NotWav(path);
      samples.data = file.substr(body, size);
      if (samples.bits == 16) {
        for (size_t i = 0; i + 1 < samples.data.size(); i += 2) {
          std::swap(samples.data[i], samples.data[i + 1]);
        }
      }
      return samples;
    }
    at = body + size + (size & 1);
  }
  NotWav(path);
}

void RecordRequest(const char* what, CosObj sound) {
  ObjectOf(sound, CosType::kStream);
  Record(std::string(what) + " a sound");
}

}  // namespace

CosObj HostMedia_ImportSound(QVDoc window, QSFileSys, QSPathName path) {
  const PDDoc doc = HostApplication_DocGetPDDoc(window);
  const Samples samples = ReadWav(PathOf(path), ReadWholeFile(PathOf(path)));
  QPDFObjectHandle sound = QPDFObjectHandle::newStream(&CosDocOf(doc).pdf(), samples.data);
  QPDFObjectHandle dictionary = sound.getDict();
  dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/Sound"));
  dictionary.replaceKey("/R", QPDFObjectHandle::newInteger(samples.rate));
  dictionary.replaceKey("/C", QPDFObjectHandle::newInteger(samples.channels));
  dictionary.replaceKey("/B", QPDFObjectHandle::newInteger(samples.bits));
  dictionary.replaceKey("/E", QPDFObjectHandle::newName(samples.bits == 8 ? "/Raw" : "/Signed"));
  CosDocOf(doc).NoteChange();
  return HandleOf(CosDocOf(doc), CosDocOf(doc).pdf().makeIndirectObject(sound));
}

void HostMedia_PlaySound(QVDoc, CosObj sound) { RecordRequest("play", sound); }

void HostMedia_PauseSound(QVDoc, CosObj sound) { RecordRequest("Pause", sound); }

void HostMedia_StopSound(QVDoc, CosObj sound) { RecordRequest("stop", sound); }

}  // namespace host
