// How a window lays out, zooms and draws its pages, and what it shows beside them.
#include <algorithm>
#include <string_view>

#include "core/error.h"
#include "core/fixed.h"
#include "pdf/destinations.h"
#include "pdf/document.h"
#include "pdf/walk.h"
#include "tezra/host/application.h"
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

QSFixedPoint HostApplication_PageViewGetScrollPoint(QVPageView view) {
  return Live(view).scrollPoint;
}

int32_t HostApplication_PageViewGetLayoutMode(QVPageView view) {
  _t_QVPageView& live = Live(view);
  return live.layoutMode.value_or(ChoiceOf(live.window, "/PageLayout", kLayouts, 1));
}

void HostApplication_PageViewSetLayoutMode(QVPageView view, int32_t mode) {
  Require(mode >= 1 && mode <= 6, "There is no such page layout.");
  Live(view).layoutMode = mode;
}

QSFixed HostApplication_PageViewGetZoom(QVPageView view) { return Live(view).zoom; }

int32_t HostApplication_PageViewGetZoomType(QVPageView view) { return Live(view).zoomType; }

void HostApplication_PageViewZoomTo(QVPageView view, int32_t zoomType, QSFixed zoom) {
  Require(zoomType >= 0 && zoomType <= kLargestZoomType, "There is no such zoom type.");
  Require(zoom >= kSmallestZoom && zoom <= kLargestZoom, "The zoom is out of range.");
  _t_QVPageView& live = Live(view);
  live.zoomType = zoomType;
  live.zoom = zoom;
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
  Require(mode >= 0 && mode <= 6 && mode != 5, "There is no such view mode.");
  Live(window).viewMode = mode;
}

}  // namespace host
