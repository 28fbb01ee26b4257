// Keeps the page that a window shows.
#include <algorithm>
#include <cmath>
#include <set>

#include "core/error.h"
#include "core/fixed.h"
#include "pdf/destinations.h"
#include "pdf/document.h"
#include "pdf/objects.h"
#include "pdf/page_geometry.h"
#include "pdf/walk.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/owned.h"
#include "viewer/actions.h"
#include "viewer/window.h"

namespace host {

// Keeps the page that a window shows, the pages visited before and after it, and the marks, colour
// and scroll point that belong to it, and converts between page space and view coordinates. Page
// turns go through GoToPage or Revisit, which update the histories and the page number and then
// call RunPageActions to close the old page and open the new one. Every conversion rests on
// PageToDevice. The drawing calls put nothing on a screen: they append marks to a list, from which
// a redraw removes them again.
_t_QVPageView& Live(QVPageView view) { return Live(Deref(view).window).view; }

// The stored number is clamped when it is read, because the document may have lost pages since:
// page 7 of a document that now has 5 gives 4. The inner max keeps the bounds in order when there
// are no pages; the result is then 0, which is no existing page.
int32_t CurrentPage(QVPageView view) {
  const int32_t count = HostDocument_GetPageCount(Live(view).window->doc);
  return std::clamp(view->page, 0, std::max(count - 1, 0));
}

namespace {

// Pages further back than this are forgotten.
constexpr size_t kHistoryLength = 100;

// A page already at the end is not added twice, and a full history drops its oldest entry first.
void Remember(std::vector<int32_t>& history, int32_t page) {
  if (!history.empty() && history.back() == page) return;
  if (history.size() == kHistoryLength) history.erase(history.begin());
  history.push_back(page);
}

// Turns to the last page of one history, and remembers the present one in the other.
void Revisit(QVPageView view, std::vector<int32_t>& from, std::vector<int32_t>& to) {
  // Only the tail is stripped of pages that no longer exist: with 5 pages left, 2, 9, 8 becomes 2.
  // Deeper entries are tested when they reach the end.
  const int32_t count = HostDocument_GetPageCount(Live(view).window->doc);
  while (!from.empty() && from.back() >= count) from.pop_back();
  if (from.empty()) return;
  // This must come before the page changes, since CurrentPage reads the field that the next line
  // sets.
  Remember(to, CurrentPage(view));
  view->page = from.back();
  from.pop_back();
  RunPageActions(view);
}

// From the user space of the view's page to the view: the page as it is shown, turned upside down.
Matrix PageToDevice(QVPageView view) {
  const PDPage page = PageAt(Live(view).window->doc, CurrentPage(view));
  const Box crop = CropBoxOf(page);
  // A quarter turn swaps the sides, so a page of 612 by 792 turned by 90 is 612 high.
  const bool sideways = RotationOf(page) % 180 != 0;
  const double height = sideways ? crop.Width() : crop.Height();
  const Matrix m = DefaultMatrixOf(page);
  // Negating the second coordinate and adding the height puts the origin at the top: on a page 792
  // high, 792 becomes 0 and 0 becomes 792.
  return {m.a, -m.b, m.c, -m.d, m.h, height - m.v};
}

// All four corners are mapped, because a turn or a flip changes which of them is lowest or
// leftmost. The result is upright for such matrices too: a quarter turn {0, 1, -1, 0, 0, 0} takes
// the box 0, 0, 10, 20 to -20, 0, 0, 10.
Box Transformed(const Matrix& m, const Box& box) {
  double left = INFINITY, bottom = INFINITY, right = -INFINITY, top = -INFINITY;
  for (const double x : {box.left, box.right}) {
    for (const double y : {box.bottom, box.top}) {
      const double h = m.a * x + m.c * y + m.h, v = m.b * x + m.d * y + m.v;
      left = std::min(left, h);
      right = std::max(right, h);
      bottom = std::min(bottom, v);
      top = std::max(top, v);
    }
  }
  return {left, bottom, right, top};
}

// A device coordinate, saturating.
int32_t DeviceUnit(double value) {
  // The clamp must precede the cast, because converting a double outside the range of the integer
  // is undefined.
  return static_cast<int32_t>(std::clamp(std::round(value), double{INT32_MIN}, double{INT32_MAX}));
}

QVRect Normalised(const QVRect& rect) {
  return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
          std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

void Mark(QVPageView view, PageViewMark mark) {
  // Unlike a redraw area, a mark is not put upright but refused; an empty rectangle passes.
  Require(mark.rect.left <= mark.rect.right && mark.rect.top <= mark.rect.bottom,
          "The rectangle is not upright.");
  // The colour is copied now, so a later change of the view's colour leaves earlier marks as they
  // are. It replaces the empty colour that the callers pass.
  mark.color = Live(view).color;
  view->marks.push_back(std::move(mark));
}

std::vector<QSFixed> Dashes(const QSFixed* dashes, int32_t count) {
  Require(count >= 0 && (count == 0 || dashes), "The dashes are missing.");
  return {dashes, dashes + count};
}

}  // namespace

void GoToPage(QVPageView view, int32_t number) {
  // The page is looked up before anything changes, so a number that PageAt rejects leaves the view
  // and its histories untouched.
  PageAt(Live(view).window->doc, number);
  if (number != CurrentPage(view)) {
    Remember(view->backward, CurrentPage(view));
    // A fresh turn starts a new branch, so the pages once ahead are dropped. Going to the page
    // already shown keeps both histories.
    view->forward.clear();
  }
  view->page = number;
  FitToPlace(view, view->placeWidth, view->placeHeight);
  RunPageActions(view);
}

// Closes the page last entered and opens the current one, until the two agree. An action that
// turns the page comes back here through GoToPage and returns at the flag; the outer loop then
// sees the new page on its next round.
void RunPageActions(QVPageView view) {
  if (view->holdsPageActions) return;
  const ScopedValue hold(view->holdsPageActions, true);

  // An action may turn the page again, but pages that lead to each other get one turn each.
  const QVDoc window = view->window;
  // If page A's action leads to B and B's back to A, the loop opens A, closes A, opens B, and then
  // stops because A has been entered already.
  std::set<PDPage> entered;
  // An action may close the window, so this is tested before the view, which is a part of the
  // window, is touched again.
  while (IsOpen(window) && HostDocument_GetPageCount(window->doc) > 0) {
    const PDPage page = PageAt(window->doc, CurrentPage(view));
    if (page == view->enteredPage || entered.contains(page)) return;
    // The entered page is cleared before its close action runs, so it is closed once. Each round
    // takes one step only, because the close action may turn the page as well.
    if (const PDPage left = std::exchange(view->enteredPage, nullptr)) {
      PerformPageAction(window, left, PageEvent::kClose);
    } else {
      entered.insert(view->enteredPage = page);
      PerformPageAction(window, page, PageEvent::kOpen);
    }
  }
}

// The view is a member of the window, so the pointer is good only as long as the window and must
// not be freed.
QVPageView HostApplication_DocGetPageView(QVDoc window) { return &Live(window).view; }

int32_t HostApplication_DocGetNumPageViews(QVDoc window) {
  Live(window);
  return 1;
}

QVPageView HostApplication_DocGetNthPageView(QVDoc window, int32_t index) {
  Require(index == 0, "A window has one page view.");
  return HostApplication_DocGetPageView(window);
}

void HostApplication_PageViewRedraw(QVPageView view, const QVRect* rect) {
  std::vector<PageViewMark>& marks = Live(view).marks;
  if (!rect) {
    marks.clear();
    return;
  }
  const QVRect area = Normalised(*rect);
  // The comparisons are strict, so marks that merely touch the area stay: one from 0 to 10
  // survives a redraw from 10 to 20.
  std::erase_if(marks, [&](const PageViewMark& mark) {
    return mark.rect.left < area.right && area.left < mark.rect.right &&
           mark.rect.top < area.bottom && area.top < mark.rect.bottom;
  });
}

int32_t HostApplication_PageViewGetPageNumber(QVPageView view) { return CurrentPage(view); }

void HostApplication_PageViewGoTo(QVPageView view, int32_t number) { GoToPage(view, number); }

void HostApplication_PageViewGoBack(QVPageView view) {
  Revisit(view, Live(view).backward, view->forward);
}

void HostApplication_PageViewGoForward(QVPageView view) {
  Revisit(view, Live(view).forward, view->backward);
}

void HostApplication_PageViewGetPageToDeviceMatrix(QVPageView view, QSFixedMatrix* matrix) {
  Require(matrix);
  const Matrix m = PageToDevice(view);
  *matrix = {NearestFixed(m.a), NearestFixed(m.b), NearestFixed(m.c),
             NearestFixed(m.d), NearestFixed(m.h), NearestFixed(m.v)};
}

QSFixedRect HostApplication_PageViewDeviceRectToPage(QVPageView view, const QVRect* rect) {
  Require(rect);
  const Matrix m = PageToDevice(view);
  // The matrix turns by a multiple of a right angle, so its inverse is its transpose with the
  // translation undone.
  const Matrix inverse{m.a, m.c, m.b, m.d, -(m.a * m.h + m.b * m.v), -(m.c * m.h + m.d * m.v)};
  const QVRect upright = Normalised(*rect);
  // Device coordinates grow downwards, so the upper edge has the smaller value and goes into the
  // box's bottom.
  const Box device{static_cast<double>(upright.left), static_cast<double>(upright.top),
                   static_cast<double>(upright.right), static_cast<double>(upright.bottom)};
  return FixedRectOf(Transformed(inverse, device));
}

QVRect HostApplication_PageViewGetAnnotDeviceRect(QVPageView view, PDAnnot annot) {
  const auto box = BoxOf(ValueAt(ObjectOf(annot, CosType::kDict), "/Rect"));
  if (!box) Raise(kErrorBadParameter, "The annotation has no rectangle.");
  const Box device = Transformed(PageToDevice(view), *box);
  // The smallest vertical value is the upper edge here. On an unturned page 792 high, with its
  // crop box at the origin, an annotation from 700 to 720 gets top 72 and bottom 92.
  return {DeviceUnit(device.left), DeviceUnit(device.bottom), DeviceUnit(device.right),
          DeviceUnit(device.top)};
}

QVRect HostApplication_PageViewRectToDeviceEx(QVPageView view, const QSFixedRect* rect) {
  Require(rect);
  const Box device = Transformed(PageToDevice(view), BoxOf(*rect));
  return {DeviceUnit(device.left), DeviceUnit(device.bottom), DeviceUnit(device.right),
          DeviceUnit(device.top)};
}

void HostApplication_PageViewBeginOperation(QVPageView view) { ++Live(view).operations; }

void HostApplication_PageViewEndOperation(QVPageView view) {
  Require(Live(view).operations > 0, "No operation of the view has begun.");
  --view->operations;
}

void HostApplication_PageViewScrollToRect(QVPageView view, const QVRect* rect, bool favourLeft,
                                          bool favourTop, int32_t margin) {
  Require(rect && margin >= 0);
  const QVRect device = Normalised(*rect);
  // The sums are made in 64 bits, because an edge near the limit plus the margin would overflow
  // 32; DeviceUnit then saturates them.
  const int64_t x = favourLeft ? int64_t{device.left} - margin : int64_t{device.right} + margin;
  const int64_t y = favourTop ? int64_t{device.top} - margin : int64_t{device.bottom} + margin;
  // The corner is passed as a rectangle without extent, so its opposite edges coincide after the
  // conversion and it does not matter which are read.
  const QVRect corner{DeviceUnit(x), DeviceUnit(y), DeviceUnit(x), DeviceUnit(y)};
  const QSFixedRect point = HostApplication_PageViewDeviceRectToPage(view, &corner);
  Live(view).scrollPoint = {point.left, point.top};
}

PDColorValueRec HostApplication_PageViewGetColor(QVPageView view) { return Live(view).color; }

void HostApplication_PageViewSetColor(QVPageView view, const PDColorValueRec* color) {
  Require(color);
  Live(view).color = *color;
}

void HostApplication_PageViewDrawRectOutline(QVPageView view, const QVRect* rect, int32_t lineWidth,
                                             const QSFixed* dashes, int32_t dashCount) {
  Require(rect && lineWidth >= 0);
  Mark(view, {.kind = PageViewMark::Kind::kOutline,
              .rect = *rect,
              .color = {},
              .lineWidth = lineWidth,
              .dashes = Dashes(dashes, dashCount)});
}

void HostApplication_PageViewDrawRectHandles(QVPageView view, const QVRect* rect, bool border,
                                             bool thin, const QSFixed* dashes, int32_t dashCount) {
  Require(rect);
  Mark(view, {.kind = PageViewMark::Kind::kHandles,
              .rect = *rect,
              .color = {},
              .dashes = Dashes(dashes, dashCount),
              .border = border,
              .thin = thin});
}

}  // namespace host
