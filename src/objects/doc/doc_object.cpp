// Making and ending the script objects of documents.
#include "objects/doc/doc_object.h"

#include "objects/app/app.h"
#include "objects/app/capabilities.h"
#include "objects/app/global.h"
#include "objects/doc/doc_members.h"
#include "plugin/security/global_settings.h"
#include "runtime/clients.h"
#include "runtime/context.h"
#include "tezra/owned.h"

namespace {

constexpr char kDocClass[] = "Doc";

std::map<PDDoc, TZObject> s_objects;

void AddDocMembers(TZObject object) {
  // One topic a line, in the order of their names.
  // clang-format off
  const MemberList topics[] = {
      kDocBookmarkMembers,
      kDocColorMembers,
      kDocDataObjectMembers,
      kDocFileMembers,
      kDocIconMembers,
      kDocInfoMembers,
      kDocLinksMembers,
      kDocMailMembers,
      kDocOCGMembers,
      kDocPageSequenceMembers,
      kDocPagesMembers,
      kDocPrintingMembers,
      kDocSavingMembers,
      kDocScriptsMembers,
      kDocSoundMembers,
      kDocStateMembers,
      kDocTransitionsMembers,
      kDocViewMembers,
      kDocWatermarksMembers,
      kDocWindowMembers,
      kDocWordsMembers,
      kDocPermissionsMembers,
  };
  // clang-format on
  for (const MemberList members : topics) AddMembers(object, members);
}

// The document's own `app` inherits every member of the global one, and knows its document.
void AddOwnApp(TZContext context, TZObject object) {
  const auto shared = GetPrivate<TZObject>(TZContextGetGlobalObject(context), kAppKey);
  const TZObject app = TZObjectCreateWithProto(context, kTemporary, "app", shared);
  TZObjectSetParent(app, nullptr);
  DefineProperty(app, "doc", object, TZAttributes::kHiddenReadOnly);
  ShareCapabilities(app, shared);
  // The user's code, which runs in the document's scope too, uses it.
  TZObjectShare(app);
  DefineProperty(object, "app", app, TZAttributes::kReadOnly);
}

}  // namespace

const std::map<PDDoc, TZObject>& DocObjectMap() { return s_objects; }

TZObject QTZDocObjNew(PDDoc doc, bool create) {
  // Making the context runs folder-level scripts, which may ask for this very object.
  const TZContext context = doc && create ? TZGetPrivateContext() : nullptr;
  if (const auto known = s_objects.find(doc); known != s_objects.end()) return known->second;
  if (!context) return nullptr;
  // Before any document has a script that could make the reading fail, as by using up the stack.
  LoadGlobalSettings(nullptr);

  const TempScope scope(context);
  const TZObject object =
      TZObjectCreateWithProto(context, kTemporary, kDocClass, TZContextGetGlobalObject(context));
  TZObjectInitStandardClasses(context, object);
  TZObjectSetParent(object, nullptr);
  TZObjectSetPrivateData(object, kPDDocKey, doc);
  TZObjectSetDestructProc(object, ReleaseSTokenProc);
  AddDocMembers(object);
  AddOwnApp(context, object);

  s_objects.emplace(doc, object);
  TZObjectAcquire(object);
  ShareRunningSToken(object);
  TZClientAddTZObject(context, object, kDocClass);
  return object;
}

TZObject TZDocObjFromPDDoc(PDDoc doc) { return QTZDocObjNew(doc, true); }

void EndDocObject(PDDoc doc) {
  const TZObject object = QTZDocObjNew(doc, false);
  if (!object) return;
  const OnExit forget([&] {
    s_objects.erase(doc);
    TZObjectRelease(object);
  });
  QTZGlobalPDDocDidClose(doc);
  MarkDead(object);
  TZObjectSetPrivateData(object, kPDDocKey, nullptr);
  TZClientTZObjectDestroy(TZObjectGetContext(object), object, kDocClass);
}

void ForgetDocObjects() { s_objects.clear(); }
