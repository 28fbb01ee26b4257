// The members that tell and change what the document's window shows.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "foundation/cabinet.h"
#include "foundation/host_error.h"
#include "foundation/local_strings.h"
#include "hostdata/cabinet/cabinet_values.h"
#include "hostdata/cos/smart_page.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "objects/doc/doc_things.h"
#include "runtime/context.h"
#include "tezra/host/application.h"
#include "tezra/host/data.h"
#include "tezra/host/document.h"
#include "tezra/host/utility.h"
#include "tezra/numbers.h"

namespace {

// By mode, from 1.
constexpr const char* kLayouts[] = {"SinglePage",     "OneColumn",   "TwoColumnLeft",
                                    "TwoColumnRight", "TwoPageLeft", "TwoPageRight"};
// By zoom type.
constexpr const char* kZoomTypes[] = {"NoVary",          "FitPage",   "FitWidth",   "FitHeight",
                                      "FitVisibleWidth", "Preferred", "ReflowWidth"};

constexpr double kSmallestZoom = 8.33;
constexpr double kLargestZoom = 6400;

QVPageView PageView(DocCall& call) { return HostApplication_DocGetPageView(call.Window()); }

template <size_t kSize>
int32_t IndexOf(const char* const (&names)[kSize], const std::string& name) {
  const auto found = std::ranges::find_if(names, [&](const char* n) { return name == n; });
  return found != std::end(names) ? static_cast<int32_t>(found - std::begin(names)) : -1;
}

int32_t PageNumber(DocCall& call) { return HostApplication_PageViewGetPageNumber(PageView(call)); }

void SetPageNumber(DocCall& call, int32_t number) {
  HostApplication_PageViewGoTo(PageView(call), number);
}

std::optional<std::string> Layout(DocCall& call) {
  const int32_t mode = HostApplication_PageViewGetLayoutMode(PageView(call));
  if (mode < 1 || mode > std::ssize(kLayouts)) return std::nullopt;
  return kLayouts[mode - 1];
}

// An unknown name changes nothing.
void SetLayout(DocCall& call, const std::string& name) {
  const QVPageView view = PageView(call);
  if (const int32_t index = IndexOf(kLayouts, name); index >= 0) {
    HostApplication_PageViewSetLayoutMode(view, index + 1);
  }
}

// A percentage, rounded half up.
int32_t Zoom(DocCall& call) {
  const QSFixed zoom = HostApplication_PageViewGetZoom(PageView(call));
  return static_cast<int32_t>((static_cast<int64_t>(zoom) * 100 + 0x8000) >> 16);
}

void SetZoom(DocCall& call, double percent) {
  if (!(percent >= kSmallestZoom && percent <= kLargestZoom)) {
    throw ScriptError::Range().Because(LocalText(IDS_ZOOM_RANGE));
  }
  HostApplication_PageViewZoomTo(PageView(call), 0, DoubleToFixed(percent / 100));
}

std::optional<std::string> ZoomType(DocCall& call) {
  const int32_t type = HostApplication_PageViewGetZoomType(PageView(call));
  if (type < 0 || type >= std::ssize(kZoomTypes)) return std::nullopt;
  return kZoomTypes[type];
}

// The current zoom goes with the new type.
void SetZoomType(DocCall& call, const std::string& name) {
  const QVPageView view = PageView(call);
  const int32_t type = IndexOf(kZoomTypes, name);
  if (type < 0) throw ScriptError(TZErrorType::kInvalidSet);
  HostApplication_PageViewZoomTo(view, type, HostApplication_PageViewGetZoom(view));
}

// By view mode; "L" is mode 6.
constexpr std::pair<char, int32_t> kPanes[] = {{'D', 0}, {'N', 1}, {'T', 2},
                                               {'B', 3}, {'F', 4}, {'L', 6}};

std::optional<std::string> Pane(DocCall& call) {
  const int32_t mode = HostApplication_DocGetViewMode(call.Window());
  const auto found = std::ranges::find(kPanes, mode, &std::pair<char, int32_t>::second);
  if (found == std::end(kPanes)) return std::nullopt;
  return std::string(1, found->first);
}

// Only the first letter counts, in either case; any other is the document alone.
void SetPane(DocCall& call, std::string code) {
  const QVDoc window = call.Window();
  const char letter = code.empty() ? 'D' : static_cast<char>(std::toupper(code[0]));
  const auto found = std::ranges::find(kPanes, letter, &std::pair<char, int32_t>::first);
  HostApplication_DocSetViewMode(window, found != std::end(kPanes) ? found->second : 0);
}

bool Wireframe(DocCall& call) { return HostApplication_PageViewGetWireframe(PageView(call)); }

void SetWireframe(DocCall& call, bool wireframe) {
  HostApplication_PageViewSetWireframe(PageView(call), wireframe);
}

// A window whose document is gone, or a document without one, leaves nothing to set.
QVDoc WindowToSet(DocCall& call) {
  const auto doc = GetPrivate<PDDoc>(call.self(), kPDDocKey);
  const QVDoc window = doc ? HostApplication_DocFromPDDoc(doc) : nullptr;
  if (!window) throw ScriptError::General();
  return window;
}

TZObject ObjectToSet(TZVal value) {
  const TZObject object = TZValGetObject(value, kTemporary);
  if (!object) throw ScriptError(TZErrorType::kInvalidSet);
  return object;
}

// The whole view, as an opaque object to assign back later.
constexpr char kDestClass[] = "Dest";
constexpr char kDestKey[] = "Dest";

QSBool DestDestruct(TZObject object, const char*, TZObject, TZVal) {
  FreePrivateValue<QVViewDef>(object, kDestKey);
  return true;
}

TZObject View(DocCall& call) {
  QVViewDef definition;
  HostApplication_DocGetViewDef(call.Window(), &definition);
  const TZObject object = TZObjectCreate(call.context(), kTemporary, kDestClass, nullptr);
  SetPrivateValue(object, kDestKey, definition);
  TZObjectSetDestructProc(object, DestDestruct);
  return object;
}

// An object that holds no view changes nothing.
void SetView(DocCall& call, TZVal value) {
  const QVDoc window = WindowToSet(call);
  if (const auto* definition = GetPrivateValue<QVViewDef>(ObjectToSet(value), kDestKey)) {
    HostApplication_DocSetViewDef(window, definition);
  }
}

// The view as keys and values. The layout is always among them, and an integer.
constexpr char kViewStateClass[] = "ViewState";
constexpr char kViewStateKey[] = "ViewState";
constexpr char kLayoutModeKey[] = "pageViewLayoutMode";
constexpr QSCabinetEntry kViewStateModel[] = {{kLayoutModeKey, int32_t{1}}};

OwnedCabinet ViewStateModel() {
  return OwnedCabinet(HostData_CabinetFromEntryList(kViewStateModel, std::size(kViewStateModel)));
}

QSBool ViewStateDestruct(TZObject object, const char*, TZObject, TZVal) {
  HostData_DestroyCabinet(GetPrivate<QSCabinet>(object, kViewStateKey));
  TZObjectSetPrivateData(object, kViewStateKey, nullptr);
  return true;
}

void ViewStateToSource(LiveCall& call) {
  const QSCabinet state = call.Private<QSCabinet>(kViewStateKey);
  const TempScope scope(call.context());
  const TZObject plain = QSCab2TZObject(call.context(), state, nullptr);
  if (!TZObjectCall(plain, "toSource", nullptr, call.value())) throw PendingException();
}

constexpr Member kViewStateMembers[] = {Method<ViewStateToSource>("toSource")};

TZObject GetViewState(DocCall& call) {
  const QVDoc window = call.Window();
  const OwnedCabinet model = ViewStateModel();
  OwnedCabinet state(HostData_CopyCabinet(model.get()));
  HostApplication_DocGetViewState(window, state.get());
  HostData_MergeCabinet(state.get(), model.get(), CabinetMerge::kAddMissing);
  const TZObject object = TZObjectCreate(call.context(), kTemporary, kViewStateClass, nullptr);
  TZObjectSetPrivateData(object, kViewStateKey, state.release());
  TZObjectSetDestructProc(object, ViewStateDestruct);
  AddMembers(object, kViewStateMembers);
  return object;
}

// Gives a key of the model the model's type where a number can be converted, and drops it where
// the value cannot be.
bool CoerceToModel(QSCabinet, const char* key, CabinetValueType type, void* clientData) {
  const auto state = static_cast<QSCabinet>(clientData);
  const CabinetValueType given = HostData_CabinetGetType(state, key);
  if (given == CabinetValueType::kAbsent || given == type) return true;
  if (type == CabinetValueType::kInteger && given == CabinetValueType::kDouble) {
    HostData_CabinetPutInteger(state, key,
                               Saturate(HostData_CabinetGetDouble(state, key, 0) + 0.5));
  } else if (type != CabinetValueType::kNull || given != CabinetValueType::kCabinet) {
    HostData_CabinetRemove(state, key);
  }
  return true;
}

// From a ViewState object, or any object with the same keys, such as one made from its source.
void SetViewState(DocCall& call, TZVal value) {
  const QVDoc window = WindowToSet(call);
  const TZObject object = ObjectToSet(value);
  OwnedCabinet converted;
  QSCabinet state = GetPrivate<QSCabinet>(object, kViewStateKey);
  if (!state) {
    const TempScope scope(call.context());
    converted.reset(TZObject2QSCab(object));
    state = converted.get();
  }
  const OwnedCabinet model = ViewStateModel();
  HostData_MergeCabinet(state, model.get(), CabinetMerge::kAddMissing);
  HostData_EnumCabinet(model.get(), CoerceToModel, state);
  HostApplication_DocSetViewState(window, state);
}

// In user space of the page shown; undefined for a document without a window. A document that is
// gone has no window, so there is no dead test.
std::optional<int32_t> MouseCoordinate(const Call& call, bool vertical) {
  const auto doc = GetPrivate<PDDoc>(call.self(), kPDDocKey);
  const QVDoc window = doc ? HostApplication_DocFromPDDoc(doc) : nullptr;
  if (!window) return std::nullopt;
  QSFixedPoint point{};
  const QSErrorCode error = CatchHostError([&] {
    const QVPageView view = HostApplication_DocGetPageView(window);
    int32_t x = 0, y = 0;
    HostApplication_GetMousePosition(view, &x, &y);
    point = HostApplication_PageViewDevicePointToPage(view, x, y);
  });
  if (error != kNoError) throw ScriptError(TZErrorType::kInvalidGet);
  return static_cast<int32_t>(static_cast<float>(FixedToDouble(vertical ? point.v : point.h)));
}

std::optional<int32_t> MouseX(Call& call) { return MouseCoordinate(call, false); }
std::optional<int32_t> MouseY(Call& call) { return MouseCoordinate(call, true); }

void GoToNamedDest(DocCall& call) {
  std::string name;
  call.Parse(Required("cName", name));
  if (name.empty()) throw ScriptError::Type("cName");
  const QVDestination destination{.name = name.data(), .nameSize = name.size()};
  HostApplication_PageViewShowDestination(PageView(call), &destination);
}

// The point is on the page as it is shown, from its lower left corner.
void Scroll(DocCall& call) {
  double x = 0, y = 0;
  call.Parse(Optional("nX", x), Optional("nY", y));
  const QVPageView view = PageView(call);
  const int32_t number = HostApplication_PageViewGetPageNumber(view);
  QSFixedMatrix matrix = HostDocument_PageGetDefaultMatrix(CSmartPDPage(call.Document(), number));
  HostUtility_InvertFixedMatrix(&matrix, &matrix);
  QSFixedPoint point;
  const QSFixedPoint shown{DoubleToFixed(x), DoubleToFixed(y)};
  HostUtility_TransformFixedPoint(&point, &matrix, &shown);
  const QVDestination destination{.page = number, .rect = {.left = point.h, .top = point.v}};
  HostApplication_PageViewShowDestination(view, &destination);
}

constexpr Member kMembers[] = {
    Method<GoToNamedDest>("gotoNamedDest"),
    Method<Scroll>("scroll"),
    Property<Layout, SetLayout>("layout"),
    Property<PageNumber, SetPageNumber>("pageNum"),
    Property<Zoom, SetZoom>("zoom"),
    Property<ZoomType, SetZoomType>("zoomType"),
    Property<Pane, SetPane>("pane"),
    Property<Wireframe, SetWireframe>("wireframe"),
    Property<View, SetView>("view"),
    Property<GetViewState, SetViewState>("viewState"),
    Getter<MouseX>("mouseX"),
    Getter<MouseY>("mouseY"),
};

}  // namespace

constinit const MemberList kDocViewMembers = kMembers;
