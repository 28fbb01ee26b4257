// How a window lays out, zooms and draws its pages, and what it shows beside them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/fixed.h"
#include "pdf/destinations.h"
#include "pdf/document.h"
#include "pdf/page_geometry.h"
#include "pdf/walk.h"
#include "tezra/host/application.h"
#include "tezra/host/data.h"
#include "tezra/host/document.h"
#include "tezra/numbers.h"
#include "viewer/window.h"

namespace host {
namespace {

// The names of the catalog's /PageLayout and /PageMode, by the modes they stand for.
constexpr std::pair<std::string_view, int32_t> kLayouts[] = {
    {"/SinglePage", 1},     {"/OneColumn", 2},   {"/TwoColumnLeft", 3},
    {"/TwoColumnRight", 4}, {"/TwoPageLeft", 5}, {"/TwoPageRight", 6}};
constexpr std::pair<std::string_view, int32_t> kViewModes[] = {
    {"/UseNone", 1}, {"/UseThumbs", 2}, {"/UseOutlines", 3}, {"/FullScreen", 4}, {"/UseOC", 6}};

constexpr int32_t kLargestZoomType = 6;
constexpr QSFixed kSmallestZoom = kFixedOne * 833 / 10000;  // 8.33 %
constexpr QSFixed kLargestZoom = 64 * kFixedOne;

template <size_t kSize>
int32_t ChoiceOf(QVDoc window, const char* key,
                 const std::pair<std::string_view, int32_t> (&names)[kSize], int32_t fallback) {
  QPDFObjectHandle name = ValueAt(CatalogOf(window->doc), key);
  if (!name.isName()) return fallback;
  const auto found =
      std::ranges::find(names, name.getName(), &std::pair<std::string_view, int32_t>::first);
  return found != std::end(names) ? found->second : fallback;
}

void RequireLayoutMode(int32_t mode) {
  Require(mode >= 1 && mode <= 6, "There is no such page layout.");
}

void RequireZoom(int32_t zoomType, QSFixed zoom) {
  Require(zoomType >= 0 && zoomType <= kLargestZoomType, "There is no such zoom type.");
  Require(zoom >= kSmallestZoom && zoom <= kLargestZoom, "The zoom is out of range.");
}

void RequireViewMode(int32_t mode) {
  Require(mode >= 0 && mode <= 6 && mode != 5, "There is no such view mode.");
}

// Under a zoom type that fits the page, the zoom that fits the current page, as it is shown
// cropped and turned, to the view's place; other zoom types keep their zoom.
void Fit(_t_QVPageView& view) {
  enum ZoomType { kFitPage = 1, kFitWidth, kFitHeight, kFitVisibleWidth };
  if (HostDocument_GetPageCount(view.window->doc) == 0) return;
  const PDPage page = PageAt(view.window->doc, CurrentPage(&view));
  const Box crop = CropBoxOf(page);
  const bool across = RotationOf(page) % 180 != 0;
  const double pageWidth = across ? crop.Height() : crop.Width();
  const double pageHeight = across ? crop.Width() : crop.Height();
  if (pageWidth <= 0 || pageHeight <= 0) return;
  const double byWidth = view.placeWidth / pageWidth;
  const double byHeight = view.placeHeight / pageHeight;
  double zoom = 0;
  switch (view.zoomType) {
    case kFitPage:
      zoom = std::min(byWidth, byHeight);
      break;
    case kFitWidth:
    case kFitVisibleWidth:
      zoom = byWidth;
      break;
    case kFitHeight:
      zoom = byHeight;
      break;
    default:
      return;
  }
  view.zoom = std::clamp(DoubleToFixed(zoom), kSmallestZoom, kLargestZoom);
}

// Everything is checked before the window changes.
void ShowView(QVDoc window, const QVViewDef& definition) {
  _t_QVDoc& live = Live(window);
  PageAt(live.doc, definition.page);
  RequireLayoutMode(definition.layoutMode);
  RequireZoom(definition.zoomType, definition.zoom);
  RequireViewMode(definition.viewMode);
  GoToPage(&live.view, definition.page);
  if (!IsOpen(window)) return;  // The page's actions may have closed it.
  live.view.scrollPoint = definition.scrollPoint;
  live.view.layoutMode = definition.layoutMode;
  live.view.zoomType = definition.zoomType;
  live.view.zoom = definition.zoom;
  Fit(live.view);
  live.viewMode = definition.viewMode;
}

constexpr char kPageKey[] = "pageViewPageNum";
constexpr char kLayoutKey[] = "pageViewLayoutMode";
constexpr char kZoomTypeKey[] = "pageViewZoomType";
constexpr char kViewModeKey[] = "docViewMode";
constexpr char kZoomKey[] = "pageViewZoom";
constexpr char kXKey[] = "pageViewX";
constexpr char kYKey[] = "pageViewY";

// A number given either way, or nothing for an absent key; raises for a value of another type.
std::optional<double> NumberAt(QSCabinet state, const char* key) {
  switch (HostData_CabinetGetType(state, key)) {
    case CabinetValueType::kAbsent:
      return std::nullopt;
    case CabinetValueType::kInteger:
      return HostData_CabinetGetInteger(state, key, 0);
    case CabinetValueType::kDouble:
      return HostData_CabinetGetDouble(state, key, 0);
    default:
      Raise(kErrorBadParameter, std::string("The view's ") + key + " is no number.");
  }
}

void UpdateInteger(int32_t& target, QSCabinet state, const char* key) {
  if (const auto number = NumberAt(state, key)) {
    const bool whole =
        std::isfinite(*number) && *number == std::trunc(*number) && std::abs(*number) <= INT32_MAX;
    if (!whole) Raise(kErrorBadParameter, std::string("The view's ") + key + " is no integer.");
    target = static_cast<int32_t>(*number);
  }
}

void UpdateFixed(QSFixed& target, QSCabinet state, const char* key) {
  if (const auto number = NumberAt(state, key)) {
    if (!std::isfinite(*number)) {
      Raise(kErrorBadParameter, std::string("The view's ") + key + " is no finite number.");
    }
    target = NearestFixed(*number);
  }
}

}  // namespace

void HostApplication_PageViewShowDestination(QVPageView view, const QVDestination* destination) {
  _t_QVPageView& live = Live(view);
  Require(Deref(destination).size == sizeof *destination, "The destination has the wrong size.");
  const PDDoc doc = live.window->doc;
  int32_t page = destination->page;
  QSFixedPoint point{destination->rect.left, destination->rect.top};
  if (destination->name) {
    const std::string name(destination->name, destination->nameSize);
    QPDFObjectHandle array = ResolveDestination(doc, QPDFObjectHandle::newString(name));
    if (array.isNull()) array = ResolveDestination(doc, QPDFObjectHandle::newName("/" + name));
    page = array.isNull() ? -1 : PageOfDestination(doc, array);
    if (page < 0) Raise(kErrorBadParameter, "The document has no destination " + name + ".");
    // [page /XYZ left top zoom] names a point; other fits show the page from its top.
    point = {};
    if (array.getArrayNItems() >= 4 && array.getArrayItem(1).isNameAndEquals("/XYZ")) {
      double left = 0, top = 0;
      if (array.getArrayItem(2).getValueAsNumber(left)) point.h = NearestFixed(left);
      if (array.getArrayItem(3).getValueAsNumber(top)) point.v = NearestFixed(top);
    }
  }
  GoToPage(view, page);
  live.scrollPoint = point;
}

int32_t HostApplication_PageViewGetLayoutMode(QVPageView view) {
  _t_QVPageView& live = Live(view);
  return live.layoutMode.value_or(ChoiceOf(live.window, "/PageLayout", kLayouts, 1));
}

void HostApplication_PageViewSetLayoutMode(QVPageView view, int32_t mode) {
  RequireLayoutMode(mode);
  Live(view).layoutMode = mode;
}

QSFixed HostApplication_PageViewGetZoom(QVPageView view) { return Live(view).zoom; }

int32_t HostApplication_PageViewGetZoomType(QVPageView view) { return Live(view).zoomType; }

void HostApplication_PageViewZoomTo(QVPageView view, int32_t zoomType, QSFixed zoom) {
  RequireZoom(zoomType, zoom);
  _t_QVPageView& live = Live(view);
  live.zoomType = zoomType;
  live.zoom = zoom;
  Fit(live);
}

void FitToPlace(QVPageView view, double placeWidth, double placeHeight) {
  _t_QVPageView& live = Live(view);
  if (placeWidth <= 0 || placeHeight <= 0) return;
  live.placeWidth = placeWidth;
  live.placeHeight = placeHeight;
  Fit(live);
}

void ZoomBy(QVPageView view, double factor) {
  _t_QVPageView& live = Live(view);
  live.zoomType = 0;
  live.zoom =
      std::clamp(DoubleToFixed(FixedToDouble(live.zoom) * factor), kSmallestZoom, kLargestZoom);
}

bool HostApplication_PageViewGetWireframe(QVPageView view) { return Live(view).wireframe; }

void HostApplication_PageViewSetWireframe(QVPageView view, bool wireframe) {
  Live(view).wireframe = wireframe;
}

int32_t HostApplication_DocGetViewMode(QVDoc window) {
  _t_QVDoc& live = Live(window);
  return live.viewMode.value_or(ChoiceOf(window, "/PageMode", kViewModes, 0));
}

void HostApplication_DocSetViewMode(QVDoc window, int32_t mode) {
  RequireViewMode(mode);
  Live(window).viewMode = mode;
}

void HostApplication_DocGetViewDef(QVDoc window, QVViewDef* definition) {
  Require(Deref(definition).size == sizeof *definition, "The view record has the wrong size.");
  const QVPageView view = HostApplication_DocGetPageView(window);
  *definition = {.page = CurrentPage(view),
                 .scrollPoint = view->scrollPoint,
                 .layoutMode = HostApplication_PageViewGetLayoutMode(view),
                 .zoomType = view->zoomType,
                 .zoom = view->zoom,
                 .viewMode = HostApplication_DocGetViewMode(window)};
}

void HostApplication_DocSetViewDef(QVDoc window, const QVViewDef* definition) {
  Require(Deref(definition).size == sizeof *definition, "The view record has the wrong size.");
  ShowView(window, *definition);
}

void HostApplication_DocGetViewState(QVDoc window, QSCabinet state) {
  QVViewDef definition;
  HostApplication_DocGetViewDef(window, &definition);
  Deref(state);
  HostData_CabinetPutInteger(state, kPageKey, definition.page);
  HostData_CabinetPutInteger(state, kLayoutKey, definition.layoutMode);
  HostData_CabinetPutInteger(state, kZoomTypeKey, definition.zoomType);
  HostData_CabinetPutInteger(state, kViewModeKey, definition.viewMode);
  HostData_CabinetPutDouble(state, kZoomKey, FixedToDouble(definition.zoom));
  HostData_CabinetPutDouble(state, kXKey, FixedToDouble(definition.scrollPoint.h));
  HostData_CabinetPutDouble(state, kYKey, FixedToDouble(definition.scrollPoint.v));
}

void HostApplication_DocSetViewState(QVDoc window, QSCabinet state) {
  QVViewDef definition;
  HostApplication_DocGetViewDef(window, &definition);
  Deref(state);
  UpdateInteger(definition.page, state, kPageKey);
  UpdateInteger(definition.layoutMode, state, kLayoutKey);
  UpdateInteger(definition.zoomType, state, kZoomTypeKey);
  UpdateInteger(definition.viewMode, state, kViewModeKey);
  UpdateFixed(definition.zoom, state, kZoomKey);
  UpdateFixed(definition.scrollPoint.h, state, kXKey);
  UpdateFixed(definition.scrollPoint.v, state, kYKey);
  ShowView(window, definition);
}

// Device space has the page as it is shown at the view's zoom, from its top left corner, y down.
QSFixedPoint HostApplication_PageViewDevicePointToPage(QVPageView view, int32_t x, int32_t y) {
  const _t_QVPageView& live = Live(view);
  const PDPage page = PageAt(live.window->doc, CurrentPage(view));
  const Box crop = CropBoxOf(page);
  const bool upright = RotationOf(page) % 180 == 0;
  const double zoom = FixedToDouble(live.zoom);
  const double shownX = x / zoom;
  const double shownY = (upright ? crop.Height() : crop.Width()) - y / zoom;
  // The inverse of the matrix from user space to the page as shown.
  const Matrix m = DefaultMatrixOf(page);
  const double det = m.a * m.d - m.b * m.c;
  const double dx = shownX - m.h, dy = shownY - m.v;
  return {NearestFixed((m.d * dx - m.c * dy) / det), NearestFixed((m.a * dy - m.b * dx) / det)};
}

}  // namespace host
