// The view classes: boxes, tables, labels, buttons and combo boxes, which keep their state in
// records and, with a display, in GTK widgets (view_widgets.cpp).
#include "viewer/views.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>

#include "core/text.h"
#include "gtk/gui.h"
#include "tezra/host/data.h"
#include "tezra/host/shell.h"
#include "tezra/owned.h"

namespace host {
namespace {

// The registry owns each record, keyed by the record's own address, so a handle can be looked up
// without being dereferenced. The map is allocated once and never freed, so no static destructor
// tears views down at exit.
std::map<QVView, std::unique_ptr<_t_QVView>>& Views() {
  static auto& views = *new std::map<QVView, std::unique_ptr<_t_QVView>>;
  return views;
}

// The views at the top, in the order they were made.
std::vector<QVView>& Roots() {
  static auto& roots = *new std::vector<QVView>;
  return roots;
}

// The last view that HostBaseView_SetFocus accepted. Without widgets it is the answer to
// HostBaseView_HasFocus; with them GTK is asked instead. DestroyTree clears it so that it cannot
// dangle.
QVView s_focus = nullptr;

bool IsContainer(const _t_QVView& view) {
  return view.kind == ViewKind::kContainer || view.kind == ViewKind::kTableContainer;
}

// Checks the handle first, then the class. Asking for kContainer also accepts a table, since a
// table has all the container's fields; asking for kTableContainer does not accept a plain
// container.
_t_QVView& Live(QVView view, ViewKind kind) {
  _t_QVView& record = LiveView(view);
  const bool fits = record.kind == kind || (kind == ViewKind::kContainer && IsContainer(record));
  Require(fits, "The view is of another class.");
  return record;
}

_t_QVView& Container(QVView view) { return Live(view, ViewKind::kContainer); }

// To be called after a change to a record's fields, so that the widget follows. Without widgets
// the record alone is the state and there is nothing to do.
void Changed(_t_QVView& view) {
  if (ViewHasWidgets()) view_widgets::Sync(view);
}

// Walks up from the inner view, so a view contains itself. Reparenting relies on that to refuse
// both a view's own descendants and the view itself.
bool Contains(QVView outer, QVView view) {
  for (; view; view = view->parent) {
    if (view == outer) return true;
  }
  return false;
}

// The parent is checked before anything is made, so a bad parent raises and leaves no half-made
// view behind. A null name becomes an empty one.
QVView NewView(ViewKind kind, QVView parent, const char* name) {
  if (parent) Container(parent);
  auto record = std::make_unique<_t_QVView>(_t_QVView{.kind = kind, .name = name ? name : ""});
  const QVView view = record.get();
  // Moving the unique_ptr into the map does not move the record, so the handle taken above stays
  // valid for the view's whole life.
  Views().emplace(view, std::move(record));
  view->parent = parent;
  // A view at the top is a bar of its own, which waits to be shown.
  view->shown = parent != nullptr;
  (parent ? parent->children : Roots()).push_back(view);
  if (ViewHasWidgets()) {
    // The order matters: the widget must exist before the parent can take it in, and it gets the
    // record's state last.
    view_widgets::Build(*view);
    if (parent) view_widgets::Attach(*parent);
    view_widgets::Sync(*view);
  }
  return view;
}

// Takes the view out of its parent's lists, or out of the roots, and drops the parent's ignored
// and framed links to it, which must only name children. The view's own parent pointer is left as
// it was; the caller overwrites it or frees the record.
void Detach(QVView view) {
  auto& siblings = view->parent ? view->parent->children : Roots();
  std::erase(siblings, view);
  if (view->parent) {
    std::erase(view->parent->ignored, view);
    if (view->parent->framed == view) view->parent->framed = nullptr;
  }
}

// Children go first, last child first, so a live view never has a dead parent. Each nested call
// removes its view from the children through Detach, which is what ends the loop.
void DestroyTree(QVView view) {
  while (!view->children.empty()) DestroyTree(view->children.back());
  // The list is moved out of the record before it is walked, so a procedure that adds or removes
  // death procedures does not disturb the loop. The view is still registered and attached here, so
  // procedures can still use its handle.
  for (const auto& [proc, clientData] : std::exchange(view->deathProcs, {})) proc(view, clientData);
  Detach(view);
  // Focus controllers and companions may be set from anywhere in the forest, not just from
  // relatives, so every record is searched for links to the dying view.
  for (const auto& [handle, other] : Views()) {
    if (other->focusController == view) other->focusController = nullptr;
    if (other->companion == view) other->companion = nullptr;
  }
  if (s_focus == view) s_focus = nullptr;
  if (view->menu) HostApplication_ReleaseMenu(view->menu);
  if (ViewHasWidgets()) view_widgets::Destroy(*view);
  // Frees the record, so it must come last: the steps above still read its menu and widgets.
  Views().erase(view);
}

// The ways a view is drawn when it has no widgets: a label by its characters, a field and a button
// at fixed sizes, a container around its children.
struct Extent {
  int32_t width = 0;
  int32_t height = 0;
};

constexpr int32_t kCharWidth = 7;
constexpr int32_t kLineHeight = 20;
constexpr int32_t kFieldWidth = 200;
constexpr int32_t kButtonSide = 24;

// Hidden and ignored children take no room: the children after them close up as if they were
// absent.
bool TakesPart(const _t_QVView& parent, QVView child) {
  return child->shown && std::ranges::find(parent.ignored, child) == parent.ignored.end();
}

Extent ExtentOf(const _t_QVView& view);

// The children's places in their container, in its own coordinates, and the container's extent.
Extent Place(const _t_QVView& view, std::map<const _t_QVView*, QVRect>* places) {
  std::vector<QVView> shown;
  std::ranges::copy_if(view.children, std::back_inserter(shown),
                       [&](QVView child) { return TakesPart(view, child); });
  // A plain container is a table of one row, with a column for each shown child. The floor of 1
  // keeps the divisions below valid when nothing is shown; a table's own count is kept above zero
  // by its setter.
  const size_t columns = view.kind == ViewKind::kTableContainer ? static_cast<size_t>(view.columns)
                                                                : std::max<size_t>(shown.size(), 1);
  std::vector<int32_t> widths(columns);
  // Rounds up, so a part-filled last row counts: 3 children in 2 columns make (3 + 1) / 2 = 2
  // rows. No children make no rows.
  std::vector<int32_t> heights((shown.size() + columns - 1) / columns);
  std::vector<Extent> extents;
  for (size_t i = 0; i < shown.size(); ++i) {
    extents.push_back(ExtentOf(*shown[i]));
    widths[i % columns] = std::max(widths[i % columns], extents[i].width);
    heights[i / columns] = std::max(heights[i / columns], extents[i].height);
  }
  const int32_t left = view.offsets.left + view.borderThicknesses.left;
  const int32_t top = view.offsets.top + view.borderThicknesses.top;
  int32_t y = top;
  for (size_t row = 0; row < heights.size(); ++row) {
    int32_t x = left;
    // The second condition stops at the last child when the final row is not full.
    for (size_t column = 0; column < columns && row * columns + column < shown.size(); ++column) {
      const size_t i = row * columns + column;
      if (places) (*places)[shown[i]] = {x, y, x + extents[i].width, y + extents[i].height};
      x += widths[column] + view.hGutter;
    }
    y += heights[row] + view.vGutter;
  }
  Extent extent;
  for (const int32_t width : widths) extent.width += width;
  for (const int32_t height : heights) extent.height += height;
  // Gutters lie only between columns, one fewer than the columns. The count is unsigned, so the
  // test also keeps an empty list of rows, in the matching line below, from wrapping around.
  if (widths.size() > 1) extent.width += view.hGutter * static_cast<int32_t>(widths.size() - 1);
  if (heights.size() > 1) extent.height += view.vGutter * static_cast<int32_t>(heights.size() - 1);
  // Here left already holds the left offset and border, so only the right ones remain to be added;
  // the height works alike.
  extent.width += left + view.offsets.right + view.borderThicknesses.right;
  extent.height += top + view.offsets.bottom + view.borderThicknesses.bottom;
  return extent;
}

// Calls Place for containers, and Place calls back for each child, so a tree is measured from the
// leaves up. Characters are UTF-16 units, so one outside the basic plane counts as two.
Extent ExtentOf(const _t_QVView& view) {
  const auto characters = static_cast<int32_t>(ViewText(view).size());
  switch (view.kind) {
    case ViewKind::kStaticText:
      return {characters * kCharWidth, kLineHeight};
    case ViewKind::kComboBox:
      return {kFieldWidth, kButtonSide};
    case ViewKind::kPropertyButton:
      // A separator is 24 / 4 = 6 wide. An ordinary button is 24, and grows by its text only when
      // the label is to be shown: four characters give 24 + 28 = 52.
      if (view.separator) return {kButtonSide / 4, kButtonSide};
      return {kButtonSide + ((view.textAttributes & kQVShowLabel) ? characters * kCharWidth : 0),
              kButtonSide};
    default: {
      Extent extent = Place(view, nullptr);
      // The minimum applies to the full width, offsets and borders included, and only to
      // containers.
      extent.width = std::max(extent.width, view.minWidth);
      return extent;
    }
  }
}

// GTK's allocation wins when there is one. Otherwise the whole parent is laid out afresh to find
// this child's place, so nothing is cached and a change to the records shows at once.
QVRect ParentRect(const _t_QVView& view) {
  QVRect rect{};
  if (ViewHasWidgets() && view_widgets::Allocation(view, rect)) return rect;
  // A view at the top has no parent to place it, so it sits at the origin with its own extent.
  if (!view.parent) {
    const Extent extent = ExtentOf(view);
    return {0, 0, extent.width, extent.height};
  }
  std::map<const _t_QVView*, QVRect> places;
  Place(*view.parent, &places);
  const auto found = places.find(&view);
  // A hidden or ignored child gets no place and so the rectangle is not taken from the layout.
  return found != places.end() ? found->second : rect;
}

// The same size as the place in the parent, moved to the origin: {35, 0, 59, 24} becomes {0, 0,
// 24, 24}.
QVRect ClientRect(const _t_QVView& view) {
  const QVRect place = ParentRect(view);
  return {0, 0, place.right - place.left, place.bottom - place.top};
}

// The client area that the parents leave visible, in the view's coordinates.
QVRect Aperture(const _t_QVView& view) {
  // The parent's aperture is found first, by recursion to the top, then shifted into this view's
  // coordinates and intersected with its client area. A view at {50, 0, 150, 20} whose parent
  // shows {0, 0, 100, 20} sees that as {-50, 0, 50, 20}, which leaves {0, 0, 50, 20}.
  QVRect rect = ClientRect(view);
  if (!view.parent) return rect;
  const QVRect place = ParentRect(view);
  QVRect outer = Aperture(*view.parent);
  outer = {outer.left - place.left, outer.top - place.top, outer.right - place.left,
           outer.bottom - place.top};
  rect = {std::max(rect.left, outer.left), std::max(rect.top, outer.top),
          std::min(rect.right, outer.right), std::min(rect.bottom, outer.bottom)};
  // Rectangles that do not meet give crossed edges; the result is then all zeros and not a
  // negative size.
  if (rect.right < rect.left || rect.bottom < rect.top) rect = {};
  return rect;
}

// The classes that accept focus without a decide procedure of their own.
bool TakesInput(const _t_QVView& view) {
  return view.kind == ViewKind::kComboBox ||
         (view.kind == ViewKind::kPropertyButton && !view.separator);
}

// The procedure borrows a copy of the text, which is destroyed once the call returns. The view is
// not touched after the call, so the procedure may destroy it.
void RunText(_t_QVView& view) {
  const auto [proc, clientData] = view.execute;
  if (!proc) return;
  const Owned<QSText, HostData_DestroyText> text(NewText(ViewText(view)));
  proc(&view, text.get(), clientData);
}

// Runs the chosen procedure on the view and then on each parent, as long as the view just handled
// forwards clicks. A disabled view stops the walk, and since the enabled test includes the
// parents, one disabled container silences everything inside it.
void RunClick(QVView view, HostProc<QVViewProc> _t_QVView::*which) {
  for (; view; view = view->parent) {
    if (!HostBaseView_IsEnabled(view)) return;
    // Copied out of the record, so the pair stays usable even if the procedure replaces it.
    const auto [proc, clientData] = view->*which;
    if (proc) proc(view, clientData);
    // The procedure may have destroyed the view.
    if (!Views().contains(view) || !view->forwardsClicks) return;
  }
}

void SetColor(std::optional<PDColorValueRec>& slot, const PDColorValueRec* color) {
  slot = color ? std::optional(*color) : std::nullopt;
}

std::u16string Units(QSConstText text) { return std::u16string(UnitsOf(text)); }

}  // namespace

// Looks the pointer up before using it, so null or the handle of a destroyed view raises instead
// of being read. Other methods lean on this: once they have called it, they dereference the handle
// directly.
_t_QVView& LiveView(QVView view) {
  Require(Views().contains(view), "The view does not exist.");
  return *view;
}

// Names need not be unique. The search goes in the order of the map's keys, not of creation, so
// with duplicates it is not settled which view is found.
QVView FindView(std::string_view name) {
  for (const auto& [view, record] : Views()) {
    if (record->name == name) return view;
  }
  return nullptr;
}

bool ViewHasWidgets() { return GuiEnabled(); }

std::u16string ViewText(const _t_QVView& view) { return view.text; }

void ClickView(QVView view) { RunClick(&LiveView(view), &_t_QVView::click); }
void DoubleClickView(QVView view) { RunClick(&LiveView(view), &_t_QVView::doubleClick); }
void RightClickView(QVView view) { RunClick(&LiveView(view), &_t_QVView::rightClick); }

void PressView(QVView view) {
  _t_QVView& button = Live(view, ViewKind::kPropertyButton);
  // The compute procedure is asked last, so it runs only for a button that is visible, enabled and
  // no separator.
  if (button.separator || !HostBaseView_IsVisible(view) || !HostBaseView_IsEnabled(view) ||
      !HostPropertyButtonView_GetShouldEnable(view)) {
    return;
  }
  const auto [proc, clientData] = button.exec;
  if (proc) proc(view, clientData);
}

// Only changes the text. The execute procedure is left to ExecuteView and ChooseViewItem, so
// setting text from a program never runs it.
void TypeIntoView(QVView view, std::u16string_view text) {
  _t_QVView& field = Live(view, ViewKind::kComboBox);
  field.text = text;
  Changed(field);
}

void ExecuteView(QVView view) {
  _t_QVView& field = Live(view, ViewKind::kComboBox);
  // Return executes under kOnReturn and kOnBoth; a disabled field keeps its text but does nothing.
  if (field.policy != QVExecutePolicy::kOnSelection && HostBaseView_IsEnabled(view)) RunText(field);
}

// An index outside the list empties the field, and the procedure then still runs with empty text
// if the policy covers selection.
void ChooseViewItem(QVView view, int32_t index) {
  _t_QVView& field = Live(view, ViewKind::kComboBox);
  HostComboBoxView_SetSelection(view, index);
  if (field.policy != QVExecutePolicy::kOnReturn && HostBaseView_IsEnabled(view)) RunText(field);
}

// Every view.

void HostBaseView_Destroy(QVView view) { DestroyTree(&LiveView(view)); }

void HostBaseView_AddDeathProc(QVView view, QVViewDeathProc proc, void* clientData) {
  auto& procs = LiveView(view).deathProcs;
  Require(proc != nullptr, "A death procedure is null.");
  // The pair is the identity: the same procedure may be added again with other client data, while
  // an exact repeat is ignored and so runs once.
  if (std::ranges::find(procs, std::pair(proc, clientData)) == procs.end()) {
    procs.emplace_back(proc, clientData);
  }
}

void HostBaseView_RemoveDeathProc(QVView view, QVViewDeathProc proc, void* clientData) {
  std::erase(LiveView(view).deathProcs, std::pair(proc, clientData));
}

// The rectangle is ignored and the whole view redrawn. The count goes up with or without widgets.
void HostBaseView_InvalidateRect(QVView view, const QVRect*) {
  ++LiveView(view).invalidations;
  if (ViewHasWidgets()) view_widgets::Invalidate(*view);
}

void HostBaseView_GetParentRect(QVView view, QVRect* rect) {
  Deref(rect) = ParentRect(LiveView(view));
}

void HostBaseView_GetAperture(QVView view, QVRect* rect) { Deref(rect) = Aperture(LiveView(view)); }

void HostBaseView_GetClientRect(QVView view, QVRect* rect) {
  Deref(rect) = ClientRect(LiveView(view));
}

void HostBaseView_Show(QVView view, bool show) {
  LiveView(view).shown = show;
  Changed(*view);
  // The companion follows the view's visibility, and its own companion follows in turn.
  if (view->companion) HostBaseView_Show(view->companion, show);
}

bool HostBaseView_IsSetVisible(QVView view) { return LiveView(view).shown; }

// True only if the view and all its parents are shown, unlike HostBaseView_IsSetVisible, which
// reads the view's own flag. Only the first handle needs a check, because parents outlive their
// children.
bool HostBaseView_IsVisible(QVView view) {
  for (LiveView(view); view; view = view->parent) {
    if (!view->shown) return false;
  }
  return true;
}

void HostBaseView_Enable(QVView view, bool enable) {
  LiveView(view).enabled = enable;
  Changed(*view);
}

bool HostBaseView_IsEnabled(QVView view) {
  for (LiveView(view); view; view = view->parent) {
    if (!view->enabled) return false;
  }
  return true;
}

bool HostBaseView_IsSetEnabled(QVView view) { return LiveView(view).enabled; }

void HostBaseView_Select(QVView view, bool select) {
  LiveView(view).selected = select;
  Changed(*view);
}

bool HostBaseView_IsSelected(QVView view) { return LiveView(view).selected; }

// Starts a new click at the parent whatever the view's own forwarding flag says. At the top it
// does nothing.
void HostBaseView_ForwardClickToParent(QVView view) {
  if (const QVView parent = LiveView(view).parent) ClickView(parent);
}

void HostBaseView_ForwardRightClickToParent(QVView view) {
  if (const QVView parent = LiveView(view).parent) RightClickView(parent);
}

void HostBaseView_SetWantsHiddenDisabledScrollbars(QVView view, bool wants) {
  LiveView(view).wantsHiddenDisabledScrollbars = wants;
}

// All checks come before the first change, so a refused move leaves the tree as it was. The view
// goes last among its new siblings, even when the parent stays the same. A null parent raises, so
// a view cannot be moved to the top this way.
void HostBaseView_Reparent(QVView view, QVView parent) {
  LiveView(view);
  Container(parent);
  Require(!Contains(view, parent), "A view cannot move into itself.");
  // Kept because the parent pointer is overwritten below, while the old parent's widgets must
  // still be rearranged afterwards.
  const QVView previous = view->parent;
  Detach(view);
  view->parent = parent;
  parent->children.push_back(view);
  if (ViewHasWidgets()) {
    if (previous) view_widgets::Attach(*previous);
    view_widgets::Attach(*parent);
  }
}

void HostBaseView_SetScrollAmounts(QVView view, int32_t horizontal, int32_t vertical) {
  // A rectangle serves as a pair here: 10 and 20 are stored as {10, 20, 10, 20}.
  LiveView(view).scrollAmounts = {horizontal, vertical, horizontal, vertical};
}

void HostBaseView_ScrollTo(QVView view, int32_t x, int32_t y) {
  LiveView(view).scrolled = {x, y, x, y};
  HostBaseView_InvalidateRect(view, nullptr);
}

QVView HostBaseView_GetParent(QVView view) { return LiveView(view).parent; }

bool HostBaseView_HasFocus(QVView view) {
  return ViewHasWidgets() ? view_widgets::HasFocus(LiveView(view)) : s_focus == &LiveView(view);
}

// A refusal leaves the present focus alone. The record is set even with widgets, before GTK is
// told.
void HostBaseView_SetFocus(QVView view, QVFocusReason reason) {
  if (!HostBaseView_ArbitrateFocus(view, reason)) return;
  s_focus = view;
  if (ViewHasWidgets()) view_widgets::Focus(*view);
}

bool HostBaseView_CanDecideFocus(QVView view) {
  return LiveView(view).decideFocus.procedure != nullptr;
}

// A procedure replaces the default rule entirely, so it can grant focus to a label or a container.
// Without one the reason plays no part, and the view must take input and be visible and enabled.
bool HostBaseView_DecideFocus(QVView view, QVFocusReason reason) {
  const auto [proc, clientData] = LiveView(view).decideFocus;
  if (proc) return proc(view, reason, clientData);
  return TakesInput(*view) && HostBaseView_IsVisible(view) && HostBaseView_IsEnabled(view);
}

// Looks strictly below the view; its own focus does not count.
bool HostBaseView_DescendentHasFocus(QVView view) {
  for (const QVView child : LiveView(view).children) {
    if (HostBaseView_HasFocus(child) || HostBaseView_DescendentHasFocus(child)) return true;
  }
  return false;
}

void HostBaseView_SetFocusController(QVView view, QVView controller) {
  if (controller) LiveView(controller);
  LiveView(view).focusController = controller;
}

// The nearest controller decides, starting with the view's own and going outward. It is asked as
// itself: its procedure gets the controller's handle, and without a procedure its own ability to
// take input is the answer. With no controller on the path the view decides for itself.
bool HostBaseView_ArbitrateFocus(QVView view, QVFocusReason reason) {
  for (QVView outer = &LiveView(view); outer; outer = outer->parent) {
    if (outer->focusController) return HostBaseView_DecideFocus(outer->focusController, reason);
  }
  return HostBaseView_DecideFocus(view, reason);
}

void HostBaseView_SetDecideFocusProc(QVView view, QVViewDecideFocusProc proc, void* clientData) {
  LiveView(view).decideFocus = {proc, clientData};
}

void HostBaseView_GetText(QVView view, QSText text) { SetUnits(text, ViewText(LiveView(view))); }

void HostBaseView_SetText(QVView view, QSConstText text) {
  LiveView(view).text = Units(text);
  Changed(*view);
}

// Containers.

QVView HostContainerView_New(QVView parent, const char* name) {
  return NewView(ViewKind::kContainer, parent, name);
}

// Replaces all four sides, so a side set on its own must be set after this call.
void HostContainerView_SetGlobalOffsets(QVView view, int32_t offset) {
  Container(view).offsets = {offset, offset, offset, offset};
  Changed(*view);
}

void HostContainerView_SetTopOffset(QVView view, int32_t offset) {
  Container(view).offsets.top = offset;
  Changed(*view);
}

void HostContainerView_SetLeftOffset(QVView view, int32_t offset) {
  Container(view).offsets.left = offset;
  Changed(*view);
}

void HostContainerView_SetBottomOffset(QVView view, int32_t offset) {
  Container(view).offsets.bottom = offset;
  Changed(*view);
}

void HostContainerView_SetRightOffset(QVView view, int32_t offset) {
  Container(view).offsets.right = offset;
  Changed(*view);
}

void HostContainerView_ResetOffsets(QVView view) { HostContainerView_SetGlobalOffsets(view, 0); }

void HostContainerView_SetHAlign(QVView view, QVAlign align) {
  Container(view).hAlign = align;
  Changed(*view);
}

void HostContainerView_SetVAlign(QVView view, QVAlign align) {
  Container(view).vAlign = align;
  Changed(*view);
}

void HostContainerView_ResetAlignments(QVView view) {
  Container(view).hAlign = Container(view).vAlign = QVAlign::kDefault;
  Changed(*view);
}

// Goes by thickness alone: a colour without thickness is no border, and a thickness without a
// colour is one.
bool HostContainerView_HasBorder(QVView view) {
  const QVRect& sides = Container(view).borderThicknesses;
  return sides.left || sides.top || sides.right || sides.bottom;
}

bool HostContainerView_GetBorderColor(QVView view, PDColorValueRec* color) {
  const auto& border = Container(view).borderColor;
  // Without a colour the caller's value is left unwritten, so the result must be tested before it
  // is read.
  if (border) Deref(color) = *border;
  return border.has_value();
}

void HostContainerView_SetBorderColor(QVView view, const PDColorValueRec* color) {
  SetColor(Container(view).borderColor, color);
  Changed(*view);
}

void HostContainerView_SetBorderThicknesses(QVView view, const QVRect* thicknesses) {
  const QVRect& sides = Deref(thicknesses);
  // Thicknesses enter the container's extent and push its children inward: 1 on each side adds 2
  // to both width and height.
  Require(sides.left >= 0 && sides.top >= 0 && sides.right >= 0 && sides.bottom >= 0,
          "A border cannot be thinner than nothing.");
  Container(view).borderThicknesses = sides;
  Changed(*view);
}

void HostContainerView_GetBorderThicknesses(QVView view, QVRect* thicknesses) {
  Deref(thicknesses) = Container(view).borderThicknesses;
}

void HostContainerView_ClearBorder(QVView view) {
  Container(view).borderThicknesses = {};
  view->borderColor.reset();
  Changed(*view);
}

void HostContainerView_SetBackgroundBrush(QVView view, const PDColorValueRec* color) {
  SetColor(Container(view).background, color);
  Changed(*view);
}

void HostContainerView_SetIgnoreChild(QVView view, QVView child, bool ignore) {
  Require(LiveView(child).parent == &Container(view), "The view is not a child of the container.");
  // Removing first keeps the child listed at most once, however often it is ignored.
  std::erase(view->ignored, child);
  if (ignore) view->ignored.push_back(child);
  // The child is what appears or disappears, so it is the child's widget that is brought up to
  // date, not the container's.
  Changed(*child);
}

void HostContainerView_SetForwardClicksToParent(QVView view, bool forward) {
  Container(view).forwardsClicks = forward;
}

// The flag concerns the view's place in its parent, so the parent's children are attached again.
// The layout without widgets does not read it.
void HostContainerView_SetExpandAndPadHorizontally(QVView view, bool expand) {
  Container(view).expandsHorizontally = expand;
  if (view->parent && ViewHasWidgets()) view_widgets::Attach(*view->parent);
}

void HostContainerView_SetExpandAndPadVertically(QVView view, bool expand) {
  Container(view).expandsVertically = expand;
  if (view->parent && ViewHasWidgets()) view_widgets::Attach(*view->parent);
}

void HostContainerView_SetCursor(QVView view, QVCursor cursor) { Container(view).cursor = cursor; }

// Goes through the children in order, depth first, and stops at the first one that may have the
// focus. A decide procedure is asked twice for the view that gets it, here and again in
// HostBaseView_SetFocus, so it should give the same answer both times.
void HostContainerView_SetFocus(QVView view) {
  for (const QVView child : Container(view).children) {
    if ((TakesInput(*child) || child->decideFocus.procedure) &&
        HostBaseView_ArbitrateFocus(child, QVFocusReason::kProgram)) {
      HostBaseView_SetFocus(child, QVFocusReason::kProgram);
      return;
    }
    if (IsContainer(*child)) {
      HostContainerView_SetFocus(child);
      // The recursion returns nothing, so success is read from where the focus now is; otherwise
      // the search goes on with the next child.
      if (HostBaseView_DescendentHasFocus(child)) return;
    }
  }
}

void HostContainerView_SetMinWidth(QVView view, int32_t width) {
  Container(view).minWidth = std::max(width, 0);
  Changed(*view);
}

void HostContainerView_SetFramedView(QVView view, QVView framed) {
  // Null takes the frame away. The framed view must be a direct child, and Detach clears the link
  // when that child leaves.
  Require(!framed || LiveView(framed).parent == &Container(view),
          "The view is not a child of the container.");
  view->framed = framed;
  Changed(*view);
}

// Table containers.

QVView HostTableContainerView_New(QVView parent, const char* name) {
  return NewView(ViewKind::kTableContainer, parent, name);
}

void HostTableContainerView_SetNumColumns(QVView view, int32_t columns) {
  // Place divides by the column count, so zero must never reach the record.
  Require(columns > 0, "A table has at least one column.");
  Live(view, ViewKind::kTableContainer).columns = columns;
  // A new count moves children to other cells, so they are attached again and not merely synced.
  if (ViewHasWidgets()) view_widgets::Attach(*view);
}

int32_t HostTableContainerView_GetNumColumns(QVView view) {
  return Live(view, ViewKind::kTableContainer).columns;
}

void HostTableContainerView_SetGutters(QVView view, int32_t horizontal, int32_t vertical) {
  Require(horizontal >= 0 && vertical >= 0, "A gutter cannot be narrower than nothing.");
  _t_QVView& table = Live(view, ViewKind::kTableContainer);
  table.hGutter = horizontal;
  table.vGutter = vertical;
  Changed(table);
}

// Labels.

QVView HostStaticTextView_New(QVView parent, const char* name) {
  return NewView(ViewKind::kStaticText, parent, name);
}

void HostStaticTextView_SetFontFlags(QVView view, uint32_t flags) {
  Live(view, ViewKind::kStaticText).fontFlags = flags;
  Changed(*view);
}

void HostStaticTextView_SetClickProc(QVView view, QVViewProc proc, void* clientData) {
  Live(view, ViewKind::kStaticText).click = {proc, clientData};
}

void HostStaticTextView_SetDoubleClickProc(QVView view, QVViewProc proc, void* clientData) {
  Live(view, ViewKind::kStaticText).doubleClick = {proc, clientData};
}

void HostStaticTextView_SetRightClickProc(QVView view, QVViewProc proc, void* clientData) {
  Live(view, ViewKind::kStaticText).rightClick = {proc, clientData};
}

void HostStaticTextView_SetCursor(QVView view, QVCursor cursor) {
  Live(view, ViewKind::kStaticText).cursor = cursor;
}

void HostStaticTextView_SetTextColor(QVView view, const PDColorValueRec* color) {
  SetColor(Live(view, ViewKind::kStaticText).textColor, color);
  Changed(*view);
}

// Buttons.

QVView HostPropertyButtonView_New(QVView parent, const char* name) {
  return NewView(ViewKind::kPropertyButton, parent, name);
}

void HostPropertyButtonView_SetExecProc(QVView view, QVViewProc proc, void* clientData) {
  Live(view, ViewKind::kPropertyButton).exec = {proc, clientData};
}

// There is no way back to an ordinary button. The flag is set before the widget is rebuilt so that
// Build can see it, and the new widget must be attached to the parent before it is synced.
void HostPropertyButtonView_MakeSeparator(QVView view) {
  Live(view, ViewKind::kPropertyButton).separator = true;
  if (view->parent && ViewHasWidgets()) {
    view_widgets::Destroy(*view);
    view_widgets::Build(*view);
    view_widgets::Attach(*view->parent);
    view_widgets::Sync(*view);
  }
}

bool HostPropertyButtonView_IsSeparator(QVView view) {
  return Live(view, ViewKind::kPropertyButton).separator;
}

void HostPropertyButtonView_SetShouldMark(QVView view, bool mark) {
  Live(view, ViewKind::kPropertyButton).marked = mark;
  Changed(*view);
}

bool HostPropertyButtonView_GetShouldMark(QVView view) {
  return Live(view, ViewKind::kPropertyButton).marked;
}

// Without a procedure the answer is yes. This is separate from the enabled flag, and PressView
// needs both.
bool HostPropertyButtonView_GetShouldEnable(QVView view) {
  const auto [proc, clientData] = Live(view, ViewKind::kPropertyButton).computeEnabled;
  return !proc || proc(view, clientData);
}

void HostPropertyButtonView_SetComputeEnabledProc(QVView view, QVViewComputeProc proc,
                                                  void* clientData) {
  Live(view, ViewKind::kPropertyButton).computeEnabled = {proc, clientData};
}

void HostPropertyButtonView_SetTextAttributes(QVView view, uint32_t attributes) {
  Live(view, ViewKind::kPropertyButton).textAttributes = attributes;
  Changed(*view);
}

void HostPropertyButtonView_SetIcon(QVView view, QVIcon icon) {
  Live(view, ViewKind::kPropertyButton).icon = icon;
  Changed(*view);
}

void HostPropertyButtonView_SetHelpText(QVView view, QSConstText text) {
  Live(view, ViewKind::kPropertyButton).help = Utf8Of(text);
  Changed(*view);
}

QVMenu HostPropertyButtonView_GetMenu(QVView view) {
  return Live(view, ViewKind::kPropertyButton).menu;
}

void HostPropertyButtonView_SetMenu(QVView view, QVMenu menu) {
  _t_QVView& button = Live(view, ViewKind::kPropertyButton);
  // The new menu is acquired before the old one is released, so setting the menu the button
  // already has cannot drop its last reference in between. Null just releases the old one.
  // DestroyTree releases whatever is held at the end.
  if (menu) HostApplication_AcquireMenu(menu);
  if (button.menu) HostApplication_ReleaseMenu(button.menu);
  button.menu = menu;
}

void HostPropertyButtonView_SetCompanionView(QVView view, QVView companion) {
  // HostBaseView_Show follows the companion link, so a link to itself would never end.
  Require(companion != view, "A button cannot be its own companion.");
  if (companion) LiveView(companion);
  Live(view, ViewKind::kPropertyButton).companion = companion;
}

void HostPropertyButtonView_SetComputeIconProc(QVView view, QVViewComputeIconProc proc,
                                               void* clientData) {
  Live(view, ViewKind::kPropertyButton).computeIcon = {proc, clientData};
  Changed(*view);
}

// Unlike HostPropertyButtonView_GetMenu, which lends the button's menu, this takes a further
// reference that the caller has to release.
QVMenu HostPropertyButtonView_AcquireMenu(QVView view) {
  const QVMenu menu = Live(view, ViewKind::kPropertyButton).menu;
  return menu ? HostApplication_AcquireMenu(menu) : nullptr;
}

void* HostPropertyButtonView_GetPropertyWindow(QVView view) {
  Live(view, ViewKind::kPropertyButton);
  return ViewHasWidgets() ? view_widgets::Window(*view) : nullptr;
}

// A button splits only when it has two things to do, a procedure and a menu.
bool HostPropertyButtonView_ShouldSplit(QVView view) {
  const _t_QVView& button = Live(view, ViewKind::kPropertyButton);
  return button.menu && button.exec.procedure && !button.separator;
}

void HostPropertyButtonView_GetSplitRect(QVView view, QVRect* rect) {
  Deref(rect) = {};
  if (!HostPropertyButtonView_ShouldSplit(view)) return;
  // The arrow's strip is the right-hand 10 of the client area: a button 24 wide gives {14, 0, 24,
  // 24}. One narrower than 10 is all arrow. A button that does not split keeps the zero rectangle
  // set above.
  const QVRect client = ClientRect(*view);
  constexpr int32_t kArrowWidth = 10;
  *rect = {std::max(client.right - kArrowWidth, 0), 0, client.right, client.bottom};
}

// Combo boxes.

QVView HostComboBoxView_New(QVView parent, const char* name) {
  return NewView(ViewKind::kComboBox, parent, name);
}

// Empties the list only; the text in the field stays.
void HostComboBoxView_ClearList(QVView view) {
  Live(view, ViewKind::kComboBox).items.clear();
  if (ViewHasWidgets()) view_widgets::SetItems(*view);
}

void HostComboBoxView_Append(QVView view, QSConstText entry) {
  Live(view, ViewKind::kComboBox).items.push_back(Units(entry));
  if (ViewHasWidgets()) view_widgets::SetItems(*view);
}

int32_t HostComboBoxView_GetNumItems(QVView view) {
  return static_cast<int32_t>(Live(view, ViewKind::kComboBox).items.size());
}

void HostComboBoxView_SetText(QVView view, QSConstText text) {
  Live(view, ViewKind::kComboBox);
  TypeIntoView(view, UnitsOf(text));
}

void HostComboBoxView_GetText(QVView view, QSText text) {
  SetUnits(text, ViewText(Live(view, ViewKind::kComboBox)));
}

void HostComboBoxView_SetExecuteProc(QVView view, QVViewTextProc proc, void* clientData) {
  Live(view, ViewKind::kComboBox).execute = {proc, clientData};
}

void HostComboBoxView_SetExecutePolicy(QVView view, QVExecutePolicy policy) {
  // The range test relies on the policies being declared with kOnReturn first and kOnBoth last.
  Require(policy >= QVExecutePolicy::kOnReturn && policy <= QVExecutePolicy::kOnBoth,
          "There is no such policy.");
  Live(view, ViewKind::kComboBox).policy = policy;
}

// No index is remembered: selecting just copies the entry's text into the field, and any index
// outside the list, such as -1, empties it. Later changes to the list do not affect that text.
void HostComboBoxView_SetSelection(QVView view, int32_t index) {
  const auto& items = Live(view, ViewKind::kComboBox).items;
  const bool inRange = index >= 0 && static_cast<size_t>(index) < items.size();
  TypeIntoView(view, inRange ? items[static_cast<size_t>(index)] : u"");
}

bool HostComboBoxView_GetItemText(QVView view, int32_t index, QSText text) {
  const auto& items = Live(view, ViewKind::kComboBox).items;
  // A negative index is caught before the cast, which would turn it into a huge one. On false the
  // caller's text is untouched.
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return false;
  SetUnits(text, items[static_cast<size_t>(index)]);
  return true;
}

}  // namespace host
