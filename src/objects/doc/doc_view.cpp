// The members that tell and change what the document's window shows.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "tezra/host/application.h"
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
void SetLayout(DocCall& call, std::string name) {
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
  if (!(percent >= kSmallestZoom && percent <= kLargestZoom)) throw ScriptError::Range();
  HostApplication_PageViewZoomTo(PageView(call), 0, DoubleToFixed(percent / 100));
}

std::optional<std::string> ZoomType(DocCall& call) {
  const int32_t type = HostApplication_PageViewGetZoomType(PageView(call));
  if (type < 0 || type >= std::ssize(kZoomTypes)) return std::nullopt;
  return kZoomTypes[type];
}

// The current zoom goes with the new type.
void SetZoomType(DocCall& call, std::string name) {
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
  const PDPage page = HostDocument_AcquirePage(call.Document(), number);
  QSFixedMatrix matrix = HostDocument_PageGetDefaultMatrix(page);
  HostDocument_ReleasePage(page);
  HostUtility_InvertFixedMatrix(&matrix, &matrix);
  QSFixedPoint point;
  const QSFixedPoint shown{DoubleToFixed(x), DoubleToFixed(y)};
  HostUtility_TransformFixedPoint(&point, &matrix, &shown);
  const QVDestination destination{.page = number, .rect = {.left = point.h, .top = point.v}};
  HostApplication_PageViewShowDestination(view, &destination);
}

constexpr Member kMembers[] = {
    Method<GoToNamedDest>("gotoNamedDest"), Method<Scroll>("scroll"),
    Property<Layout, SetLayout>("layout"),  Property<PageNumber, SetPageNumber>("pageNum"),
    Property<Zoom, SetZoom>("zoom"),        Property<ZoomType, SetZoomType>("zoomType"),
    Property<Pane, SetPane>("pane"),        Property<Wireframe, SetWireframe>("wireframe"),
};

}  // namespace

constinit const MemberList kDocViewMembers = kMembers;
