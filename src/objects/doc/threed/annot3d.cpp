// Annot3D objects, which stand for the 3D annotations of a page, and the document members that
// list them.
#include <vector>

#include "foundation/host_error.h"
#include "hostdata/cos/smart_page.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_things.h"
#include "objects/doc/threed/scene_objects.h"
#include "plugin/scripts/run_with_event.h"
#include "runtime/event.h"
#include "tezra/host/document.h"
#include "tezra/host/objects.h"
#include "tezra/host/utility.h"

namespace {

constexpr char kAnnot3DClass[] = "Annot3D";
constexpr char kSubtype3D[] = "3D";
constexpr char kDataKey[] = "3DD";
constexpr char kBoxKey[] = "3DB";
constexpr char kPageKey[] = "P";
constexpr char kNameKey[] = "NM";
// From 16.16 fixed point.
constexpr double kFixedScale = 1.52587890625e-05;

QSAtom Atom(const char* name) { return HostKernel_AtomFromString(name); }

bool Is3D(PDAnnot annot) {
  return HostDocument_AnnotIsValid(annot) &&
         HostDocument_AnnotGetSubtype(annot) == Atom(kSubtype3D);
}

// The page's 3D annotations: those with 3D data, in the page's order.
std::vector<PDAnnot> Annots3DOf(PDDoc doc, int32_t number) {
  std::vector<PDAnnot> found;
  const QSErrorCode error = CatchHostError([&] {
    const CSmartPDPage page(doc, number);
    for (int32_t i = 0, count = HostDocument_PageGetNumAnnots(page); i < count; ++i) {
      const PDAnnot annot = HostDocument_PageGetAnnot(page, i);
      if (Is3D(annot) &&
          HostObjects_GetType(HostObjects_DictGet(HostDocument_AnnotGetObject(annot),
                                                  Atom(kDataKey))) != CosType::kNull) {
        found.push_back(annot);
      }
    }
  });
  if (error != kNoError) throw ScriptError::Raise(kNoError);
  return found;
}

class Annot3DCall : public LiveCall {
 public:
  using LiveCall::LiveCall;

  PDAnnot Annot() const { return *Private<const PDAnnot*>(kAnnotKey); }
  CosObj Dictionary() const { return HostDocument_AnnotGetObject(Annot()); }
  PDDoc Document() const { return Private<PDDoc>(kPDDocKey); }
};

// Points every 3D annotation of the document at its page, without counting that as a change.
void RepairPageLinks(CosObj dictionary) {
  const PDDoc doc = HostDocument_DocFromCosDocument(HostObjects_GetDocument(dictionary));
  if (!doc) return;
  const uint32_t flags = HostDocument_GetFlags(doc);
  for (int32_t number = 0, count = HostDocument_GetPageCount(doc); number < count; ++number) {
    const CSmartPDPage page(doc, number);
    const CosObj pageObject = HostDocument_PageGetObject(page);
    // Found before any is changed, as a change makes the page's list be read again.
    std::vector<PDAnnot> found;
    for (int32_t i = 0, annots = HostDocument_PageGetNumAnnots(page); i < annots; ++i) {
      const PDAnnot annot = HostDocument_PageGetAnnot(page, i);
      if (Is3D(annot)) found.push_back(annot);
    }
    for (const PDAnnot annot : found) {
      HostObjects_DictPut(HostDocument_AnnotGetObject(annot), Atom(kPageKey), pageObject);
    }
  }
  HostDocument_ClearFlags(doc, flags ^ HostDocument_GetFlags(doc));
}

int32_t Page(Annot3DCall& call) {
  return OrOnHostError(-1, [&] {
    const CosObj dictionary = call.Dictionary();
    if (HostObjects_GetType(HostObjects_DictGet(dictionary, Atom(kPageKey))) != CosType::kDict) {
      RepairPageLinks(dictionary);
    }
    return HostDocument_PageNumberFromObject(HostObjects_DictGet(dictionary, Atom(kPageKey)));
  });
}

std::vector<double> RectOnPage(Annot3DCall& call, const QSFixedRect& rect, bool transform) {
  const int32_t number = GetProperty<int32_t>(call.self(), "page");
  call.RequireAlive();
  QSFixedRect shown = rect;
  if (transform) {
    const CSmartPDPage page(call.Document(), number);
    const QSFixedMatrix matrix = HostDocument_PageGetDefaultMatrix(page);
    HostUtility_TransformFixedRect(&shown, &matrix, &rect);
  }
  std::vector<double> values;
  for (QSFixed value : {shown.left, shown.top, shown.right, shown.bottom}) {
    values.push_back(static_cast<float>(value * kFixedScale));
  }
  return values;
}

std::vector<double> Rect(Annot3DCall& call) {
  return RectOnPage(call, HostDocument_AnnotGetRect(call.Annot()), true);
}

// The box of the 3D view inside the annotation; zeros without a four-number "3DB".
std::vector<double> InnerRect(Annot3DCall& call) {
  const CosObj box = HostObjects_DictGet(call.Dictionary(), Atom(kBoxKey));
  QSFixedRect rect{};
  const bool given =
      HostObjects_GetType(box) == CosType::kArray && HostObjects_ArrayLength(box) == 4;
  if (given) {
    const auto at = [&](int32_t i) {
      return HostObjects_GetFixedValue(HostObjects_ArrayGet(box, i));
    };
    rect = {.left = at(0), .top = at(3), .right = at(2), .bottom = at(1)};
  }
  return RectOnPage(call, rect, given);
}

std::u16string Name(Annot3DCall& call) {
  return CQSText(HostObjects_DictGet(call.Dictionary(), Atom(kNameKey))).Units();
}

bool Activated(Annot3DCall& call) { return HostSpatial_IsActivated(call.Annot()); }

void SetActivated(Annot3DCall& call, bool activated) {
  HostSpatial_SetActivated(call.Annot(), activated);
}

// The scene's script context, as a proxy; undefined while the content does not run.
void Context3D(Annot3DCall& call) {
  if (!TZExecScriptMaybeAlert(call.Document(), TZEventStackGetTop())) {
    throw ScriptError::General();
  }
  const PDAnnot annot = call.Annot();
  const TZObject proxy = NewScriptProxy(call.context(), "context3D", annot);
  if (!proxy) return;
  RuntimeScriptVariant* context = OrOnHostError<RuntimeScriptVariant*>(nullptr, [&] {
    SpatialRuntime* runtime = HostSpatial_GetRuntime(annot);
    if (!runtime) return static_cast<RuntimeScriptVariant*>(nullptr);
    runtime->SetErrorProc(Runtime3DErrorProc, runtime);
    return runtime->GetScriptContext();
  });
  if (!context) return;
  Set3DObjectVariant(proxy, context);
  context->Release();
  call.Return(proxy);
}

constexpr Member kAnnot3DMembers[] = {
    Getter<Context3D>("context3D"), Getter<InnerRect>("innerRect"),
    Getter<Rect>("rect"),           Getter<Page>("page"),
    Getter<Name>("name"),           Property<Activated, SetActivated>("activated"),
};

TZObject NewAnnot3D(TZContext context, PDDoc doc, PDAnnot annot) {
  const TZObject object = TZObjectCreate(context, kTemporary, kAnnot3DClass, nullptr);
  TZObjectSetParent(object, nullptr);
  TZObjectSetPrivateData(object, kPDDocKey, doc);
  AddMembers(object, kAnnot3DMembers);
  Register3DObject(object, doc, annot);
  return object;
}

// A page that the document has, or its page count, which fails as the page is read.
void RequireListablePage(DocCall& call, int32_t page) {
  if (!ScriptProxyClassExists()) throw ScriptError::General();
  if (page < 0 || page > HostDocument_GetPageCount(call.Document())) {
    throw ScriptError::Type("nPage");
  }
}

std::vector<TZObject> Annot3DObjects(DocCall& call, int32_t page) {
  const PDDoc doc = call.Document();
  std::vector<TZObject> objects;
  for (PDAnnot annot : Annots3DOf(doc, page)) {
    objects.push_back(NewAnnot3D(call.context(), doc, annot));
  }
  return objects;
}

void GetAnnots3D(DocCall& call) {
  int32_t page = 0;
  call.Parse(Required("nPage", page));
  RequireListablePage(call, page);
  const std::vector<TZObject> objects = Annot3DObjects(call, page);
  if (!objects.empty()) call.Return(objects);
}

// The first of the page's 3D annotations that has the name.
void GetAnnot3D(DocCall& call) {
  int32_t page = 0;
  std::u16string name;
  call.Parse(Required("nPage", page), Required("cName", name));
  RequireListablePage(call, page);
  for (const TZObject object : Annot3DObjects(call, page)) {
    if (GetProperty<std::u16string>(object, "name") == name) return call.Return(object);
  }
}

constexpr Member kDoc3DMembers[] = {
    Method<GetAnnots3D>("getAnnots3D"),
    Method<GetAnnot3D>("getAnnot3D"),
};

}  // namespace

void AddAnnot3DMembers(TZObject doc) { AddMembers(doc, kDoc3DMembers); }
