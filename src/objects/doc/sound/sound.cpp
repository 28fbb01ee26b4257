// Sound objects and a document's named sounds, the entries of its "Sound" name tree.
#include "objects/doc/sound/sound.h"

#include "foundation/extension.h"
#include "foundation/file.h"
#include "foundation/lazy_atom.h"
#include "foundation/notifications.h"
#include "hostdata/pdf/named_entries.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "objects/doc/doc_things.h"
#include "runtime/clients.h"
#include "runtime/event.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/host/media.h"

namespace {

constexpr char kSoundClass[] = "Sound";
constexpr char kNameKey[] = "Sound";

constinit const CLazyAtom kSoundsTree{"Sound"};

NamedEntries SoundsOf(PDDoc doc) { return NamedEntries(doc, kSoundsTree); }

// Sounds can be listed without the media table, but not imported or played.
bool HaveMedia() { return EnsureTable(gHostMediaHFT, "HostMedia", 0x20000); }

DocThings<std::u16string>& Objects() {
  static DocThings<std::u16string> objects;
  return objects;
}

QSBool SoundDestruct(TZObject object, const char*, TZObject, TZVal) {
  FreePrivateValue<std::u16string>(object, kNameKey);
  return true;
}

class SoundCall : public DocCall {
 public:
  using DocCall::DocCall;

  const std::u16string& Name() const { return *GetPrivateValue<std::u16string>(self(), kNameKey); }
};

std::u16string Name(SoundCall& call) { return call.Name(); }

std::u16string ToString(SoundCall& call) { return u"[object Sound=\"" + call.Name() + u"\"]"; }

// Does nothing for a document in no window, a sound that has gone, or without the media table.
template <void (*kRequest)(QVDoc, CosObj)>
void Request(SoundCall& call) {
  const QVDoc window = HostApplication_DocFromPDDoc(call.Document());
  const CosObj sound = window ? SoundsOf(call.Document()).Find(call.Name()) : CosObj();
  if (sound != CosObj() && HostObjects_GetType(sound) == CosType::kStream && HaveMedia()) {
    kRequest(window, sound);
  }
}

void Play(QVDoc window, CosObj sound) { HostMedia_PlaySound(window, sound); }
void Pause(QVDoc window, CosObj sound) { HostMedia_PauseSound(window, sound); }
void Stop(QVDoc window, CosObj sound) { HostMedia_StopSound(window, sound); }

constexpr Member kSoundMembers[] = {
    Getter<Name>("name"),          Method<Request<Play>>("play"), Method<Request<Pause>>("pause"),
    Method<Request<Stop>>("stop"), Method<ToString>("toString"),  Method<ToString>("valueOf"),
};

TZObject SoundFor(TZContext context, PDDoc doc, const std::u16string& name) {
  return Objects().FindOrMake(doc, name, [&] {
    return NewThingObject(context, kSoundClass, kSoundMembers, doc, SoundDestruct,
                          [&](TZObject object) { SetPrivateValue(object, kNameKey, name); });
  });
}

void SoundDocDidCloseHdl(PDDoc doc, void*) { Objects().EndDocument(doc); }

// A document member whose document is missing fails with GeneralError.
PDDoc DocumentOf(const Call& call) {
  const auto doc = GetPrivate<PDDoc>(call.self(), kPDDocKey);
  if (!doc) throw ScriptError::General();
  return doc;
}

void Sounds(LiveCall& call) {
  const PDDoc doc = DocumentOf(call);
  ReturnObjects(call, SoundsOf(doc).All(), [&](const NamedEntries::Entry& entry) {
    return SoundFor(call.context(), doc, entry.first);
  });
}

void GetSound(LiveCall& call) {
  std::u16string name;
  call.Parse(Required("cName", name));
  const PDDoc doc = DocumentOf(call);
  if (SoundsOf(doc).Find(name) == CosObj()) return call.Return(nullptr);
  call.Return(SoundFor(call.context(), doc, name));
}

void ImportSound(LiveCall& call) {
  DocumentOf(call);
  std::u16string name;
  std::optional<std::u16string> diPath;
  call.Parse(Required("cName", name), Optional("cDIPath", diPath));
  const PDDoc doc = DocumentOf(call);
  const QVDoc window = HostApplication_DocFromPDDoc(doc);
  CQSPathName path;
  if (diPath) {
    call.RequirePrivilege(kBatchOrConsole);
    const CQSPathName base(CQSFile(HostDocument_GetFile(doc)));
    const QSFileSys fileSys = base ? base.fileSys() : HostUtility_GetDefaultFileSystem();
    path = CQSPathName::Adopt(
        HostUtility_PathFromDIPathText(fileSys, CQSText(*diPath).get(), base.get()), fileSys);
  } else if (window && HaveMedia()) {
    const QVFileDialogParams params{.filterDescription = "Sounds", .extension = "wav"};
    QSFileSys fileSys = nullptr;
    QSPathName chosen = nullptr;
    if (HostApplication_ShowOpenFileDialog(&params, &fileSys, &chosen)) {
      path = CQSPathName::Adopt(chosen, fileSys);
    }
  }
  if (!path || !window || !HaveMedia()) return;
  const CosObj sound = HostMedia_ImportSound(window, path.fileSys(), path.get());
  if (sound != CosObj()) SoundsOf(doc).Put(name, sound);
}

void DeleteSound(LiveCall& call) {
  call.RequirePrivilege(nullptr);
  DocumentOf(call);
  std::u16string name;
  call.Parse(Required("cName", name));
  SoundsOf(DocumentOf(call)).Remove(name);
}

constexpr Member kMembers[] = {
    Getter<Sounds>("sounds"),
    Method<GetSound>("getSound"),
    Method<DeleteSound>("deleteSound"),
    Method<ImportSound>("importSound"),
};

}  // namespace

constinit const MemberList kDocSoundMembers = kMembers;

void QTZSoundInit() { RegisterNotification<Notification::kDocDidClose>(SoundDocDidCloseHdl); }
