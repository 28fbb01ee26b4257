// The one-object file, which carries a PDF object through a stream, and the Stream objects that
// read and write one.
#include "hostdata/streams/object_file.h"

#include "foundation/host_error.h"
#include "hostdata/streams/stream_files.h"
#include "hostdata/streams/stream_objects.h"
#include "hostdata/value/agg.h"
#include "hostdata/value/script_values.h"
#include "runtime/members.h"
#include "runtime/typed_values.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/kernel.h"
#include "tezra/host/objects.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

namespace {

// Moves one PDF object in or out of script as bytes, by way of a temporary file and a document
// made only for the transfer. Outgoing, the object is copied into a new document, saved to the
// file, and the file is offered through a Stream object. Incoming, the bytes reach a file first,
// from a script's writes or from a source stream, and ReadObjectFile then opens that file by its
// path. A path is therefore taken from its file before the file is closed, and each way out has to
// remove the file and release the path.
constexpr char kObjectFileHeader[] = "%CSO-1.0";
constexpr char kObjectFileHeaderPrefix[] = "%CSO-";
// The root's key under which the object file carries its object.
constexpr char kCarriedKey[] = "-";

// Reads the object that an object file carries into a document of its own, and hands it on.
template <class Use>
void ReadObjectFile(const FileName& name, Use use) {
  const CosDoc document = HostObjects_OpenDocument(name.path, kObjectFileHeaderPrefix);
  // What `use` receives lives in this document, which closes on return, so `use` must copy it out
  // or turn it into something independent.
  const OnExit close([&] { IgnoreErrors([&] { HostObjects_CloseDocument(document); }); });
  use(HostObjects_DictGet(HostObjects_GetRoot(document), HostKernel_AtomFromString(kCarriedKey)));
}

// The stream goes first, so that nothing writes into a closed file; the file always goes.
void GetCosObj(Call& call) {
  const TZObject self = call.self();
  if (const QSStm stream = StreamOf(self)) {
    // Cleared before the closing, so that the object's destruction does not close the stream a
    // second time if the closing raises.
    TZObjectSetPrivateData(self, kStreamKey, nullptr);
    HostUtility_CloseStream(stream);
  }
  const QSFile file = FileOf(self);
  // A second call ends here, as the first one took the file from the object.
  if (!file) return;
  TZObjectSetPrivateData(self, kStreamFileKey, nullptr);
  const FileName name = NameOf(file);
  const bool remove = GetPrivateNumber(self, kStreamFileDeleteKey) != 0;
  const OnExit cleanUp([&] {
    IgnoreErrors([&] {
      if (remove) HostUtility_RemoveFile(name.fileSys, name.path);
      HostUtility_ReleasePath(name.fileSys, name.path);
    });
  });
  HostUtility_FlushFile(file);
  HostUtility_CloseFile(file);
  // The error code is dropped: a file that cannot be read as an object file raises nothing in the
  // script, and the file is still removed.
  CatchHostError([&] {
    ReadObjectFile(name, [&](CosObj carried) {
      // A shadow and not the object itself, because the document is closed before the script uses
      // the value.
      CAgg value{CCosObjShadow(carried)};
      CAggToTZVal(call.value(), value);
    });
  });
}

constexpr Member kObjectFileMembers[] = {
    Method<GetCosObj>("getCosObj"),
};

// A new file in the run's temporary folder, open for writing and reading.
QSFile NewTemporaryFile() {
  const QSFileSys fileSys = HostUtility_GetDefaultFileSystem();
  const QSPathName path = HostUtility_MakeTempPath(fileSys);
  const OnExit release([&] { HostUtility_ReleasePath(fileSys, path); });
  QSFile file = nullptr;
  if (HostUtility_OpenFile(fileSys, path, QSFileMode::kWriteOrCreate, &file) != kNoError || !file) {
    RaiseHostError(kErrorGeneral);
  }
  return file;
}

}  // namespace

TZObject CosObjToStreamTZObject(TZContext context, QSBool temporary, CosObj object) {
  const QSFile file = NewTemporaryFile();
  // Until the Stream object holds the file, a failure must close and remove it here; afterwards
  // the object's destruction does so, and doing both would close it twice.
  bool handedOver = false;
  const OnExit dropFile([&] {
    if (handedOver) return;
    IgnoreErrors([&] {
      const FileName name = NameOf(file);
      HostUtility_CloseFile(file);
      RemoveAndRelease(name);
    });
  });
  {
    const CosDoc document = HostObjects_NewDocument();
    const OnExit close([&] { IgnoreErrors([&] { HostObjects_CloseDocument(document); }); });
    HostObjects_DictPut(HostObjects_GetRoot(document), HostKernel_AtomFromString(kCarriedKey),
                        HostObjects_CopyObject(object, document));
    HostAuxiliary_SaveObjectsDocument(document, file, kObjectFileHeader);
  }
  HostUtility_FlushFile(file);
  // The stream has to start at the first byte, wherever saving left the position.
  HostUtility_SetFilePos(file, 0);
  const TZObject result =
      StreamObjectOverFile(context, temporary, HostUtility_OpenFileReadStream(file), file);
  handedOver = true;
  return result;
}

TZObject WrStreamToCosObjTZObjectCreate(TZContext context, QSBool temporary) {
  const QSFile file = NewTemporaryFile();
  const TZObject object =
      StreamObjectOverFile(context, temporary, HostUtility_OpenFileWriteStream(file), file);
  AddMembers(object, kObjectFileMembers);
  return object;
}

CosObj StreamTZObjectToCosObj(TZObject object, CosDoc target) {
  const QSFile file = NewTemporaryFile();
  const FileName name = NameOf(file);
  const OnExit cleanUp([&] {
    IgnoreErrors([&] {
      HostUtility_CloseFile(file);
      RemoveAndRelease(name);
    });
  });

  // Stays false for a Stream object, whose own stream is read from but left open.
  QSBool mustClose = false;
  const QSStm source = TZObjectToRdQSStm(object, &mustClose);
  {
    const OnExit closeSource([&] {
      if (mustClose) IgnoreErrors([&] { HostUtility_CloseStream(source); });
    });
    char buffer[kChunkSize];
    while (const size_t count = HostUtility_ReadStream(buffer, 1, sizeof buffer, source)) {
      // A write may take less than it is offered: of 4096 bytes with 1000 written, the next round
      // offers 3096 from offset 1000. A write of nothing raises, as the loop would never end.
      for (size_t done = 0; done < count;) {
        const size_t written = HostUtility_WriteFile(file, buffer + done, count - done);
        if (written == 0) RaiseHostError(kErrorGeneral);
        done += written;
      }
    }
  }
  // The file stays open while it is opened again by its path, so the bytes must have left the
  // buffers first.
  HostUtility_FlushFile(file);
  CosObj copy{};
  ReadObjectFile(name, [&](CosObj carried) { copy = HostObjects_CopyObject(carried, target); });
  return copy;
}
