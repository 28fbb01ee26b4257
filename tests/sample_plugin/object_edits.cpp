// A plug-in that edits documents through the host's object operations alone, as a plug-in that
// knows nothing of pages would, so that no notification tells of its edits.
//
// It gives every document the methods `giveNextContents(nPage)`, which gives the page the content
// and resources of the page after it, and `dropFirstKid()`, which takes the first entry out of the
// root of the page tree, a page, and lowers the root's count.
#include <initializer_list>

#include "plugin_entry.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"
#include "tezra/host/objects.h"
#include "tezra/tzhft.h"

namespace {

const TZHFTTable* tz = nullptr;

QSAtom Key(const char* name) { return HostKernel_AtomFromString(name); }

CosObj PageTreeOf(PDDoc doc) {
  return HostObjects_DictGet(HostObjects_GetRoot(HostDocument_GetCosDocument(doc)), Key("Pages"));
}

QSBool GiveNextContents(TZObject self, const char* member, TZObject arguments, TZVal result) {
  int32_t number = 0;
  _TZArgParseRec parameters[] = {{"nPage", TZArgType::kNumber, true, false, &number}, {}};
  _TZArgParseErrorRec error{};
  int32_t index = 0;
  if (!tz->TZArgParse(parameters, tz->TZObjectGetContext(self), arguments, &index, &error)) {
    return tz->TZThrowExceptionExVoid(self, member, nullptr, error.type, error.datum);
  }
  const PDDoc doc = tz->TZGetActiveDoc();
  const PDPage page = HostDocument_AcquirePage(doc, number);
  const PDPage next = HostDocument_AcquirePage(doc, number + 1);
  for (const char* key : {"Contents", "Resources"}) {
    HostObjects_DictPut(HostDocument_PageGetObject(page), Key(key),
                        HostObjects_DictGet(HostDocument_PageGetObject(next), Key(key)));
  }
  HostDocument_ReleasePage(next);
  HostDocument_ReleasePage(page);
  tz->TZValSetInt32(result, 1);
  return true;
}

QSBool DropFirstKid(TZObject, const char*, TZObject, TZVal result) {
  const PDDoc doc = tz->TZGetActiveDoc();
  const CosObj root = PageTreeOf(doc);
  const CosObj kids = HostObjects_DictGet(root, Key("Kids"));
  HostObjects_ArrayRemoveNth(kids, 0);
  const int32_t count = HostObjects_GetIntegerValue(HostObjects_DictGet(root, Key("Count")));
  HostObjects_DictPut(root, Key("Count"),
                      HostObjects_NewInteger(HostDocument_GetCosDocument(doc), false, count - 1));
  tz->TZValSetInt32(result, HostObjects_ArrayLength(kids));
  return true;
}

void ExtendDocument(TZContext, TZObject doc) {
  tz->TZObjectSetPreciseCallProc(doc, "giveNextContents", GiveNextContents);
  tz->TZObjectSetPreciseCallProc(doc, "dropFirstKid", DropFirstKid);
}

QSBool Import() {
  tz = static_cast<const TZHFTTable*>(HostKernel_GetTable(Key(kTZHFTName), kTZHFTVersion));
  constexpr uint32_t kObjectsVersion = 0x60000;
  constexpr uint32_t kDocumentVersion = 0x80000;
  gHostObjectsHFT = static_cast<const HostObjectsTable*>(
      HostKernel_GetTable(Key("HostObjects"), kObjectsVersion));
  gHostObjectsVersion = kObjectsVersion;
  gHostDocumentHFT = static_cast<const HostDocumentTable*>(
      HostKernel_GetTable(Key("HostDocument"), kDocumentVersion));
  gHostDocumentVersion = kDocumentVersion;
  return tz && gHostObjectsHFT && gHostDocumentHFT;
}

QSBool Init() { return tz->TZRegisterClientTZObject(ExtendDocument, "Doc"); }

}  // namespace

const PluginSteps kPluginSteps{"ObjectEdits", Import, Init};
