// The records behind the viewer's views, and the user's acts on them, shared by the view tables,
// their GTK widgets and the tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tezra/host/views.h"
#include "viewer/menus.h"

using GtkWidget = struct _GtkWidget;

enum class ViewKind { kContainer, kTableContainer, kStaticText, kPropertyButton, kComboBox };

struct _t_QVView {
  ViewKind kind;
  std::string name;
  QVView parent = nullptr;
  std::vector<QVView> children;
  std::vector<std::pair<QVViewDeathProc, void*>> deathProcs;

  std::u16string text;  // A field's widget keeps it up to date as the user types.
  bool shown = true;
  bool enabled = true;
  bool selected = false;
  int32_t invalidations = 0;
  bool wantsHiddenDisabledScrollbars = false;
  QVRect scrollAmounts{};
  QVRect scrolled{};  // left and top are the point scrolled to

  HostProc<QVViewDecideFocusProc> decideFocus;
  QVView focusController = nullptr;

  // Containers.
  QVRect offsets{};
  QVAlign hAlign = QVAlign::kDefault;
  QVAlign vAlign = QVAlign::kDefault;
  std::optional<PDColorValueRec> borderColor;
  QVRect borderThicknesses{};
  std::optional<PDColorValueRec> background;
  std::vector<QVView> ignored;
  bool forwardsClicks = false;
  bool expandsHorizontally = false;
  bool expandsVertically = false;
  QVCursor cursor = nullptr;
  int32_t minWidth = 0;
  QVView framed = nullptr;
  int32_t columns = 1;
  int32_t hGutter = 0;
  int32_t vGutter = 0;

  // Labels.
  uint32_t fontFlags = 0;
  HostProc<QVViewProc> click;
  HostProc<QVViewProc> doubleClick;
  HostProc<QVViewProc> rightClick;
  std::optional<PDColorValueRec> textColor;

  // Buttons.
  HostProc<QVViewProc> exec;
  bool separator = false;
  bool marked = false;
  HostProc<QVViewComputeProc> computeEnabled;
  uint32_t textAttributes = 0;
  QVIcon icon = nullptr;
  std::string help;
  QVMenu menu = nullptr;  // Holds a reference.
  QVView companion = nullptr;
  HostProc<QVViewComputeIconProc> computeIcon;

  // Combo boxes.
  std::vector<std::u16string> items;
  HostProc<QVViewTextProc> execute;
  QVExecutePolicy policy = QVExecutePolicy::kOnReturn;

  GtkWidget* widget = nullptr;  // The outermost widget, null without widgets.
  GtkWidget* inner = nullptr;   // The widget that holds children, text or the entry.
  GtkWidget* window = nullptr;  // For a view at the top, its own window.
};

namespace host {

// A view at the top with that name, or inside one; null if none.
QVView FindView(std::string_view name);
// Raises unless the handle is of a view that lives.
_t_QVView& LiveView(QVView view);

// What the user does. A click goes to the view's parent when the view forwards clicks.
void ClickView(QVView view);
void DoubleClickView(QVView view);
void RightClickView(QVView view);
// Presses a button, when it may be pressed.
void PressView(QVView view);
// Types a combo box's text, or chooses its entry, and executes it as its policy says.
void TypeIntoView(QVView view, std::u16string_view text);
void ExecuteView(QVView view);
void ChooseViewItem(QVView view, int32_t index);

std::u16string ViewText(const _t_QVView& view);
bool ViewHasWidgets();

}  // namespace host

// The widgets, for view_widgets.cpp. Each keeps the widget and the record in step.
namespace host::view_widgets {

void Build(_t_QVView& view);
void Destroy(_t_QVView& view);
// Puts the child's widget into its parent's, in the parent's order.
void Attach(_t_QVView& parent);
// Shown, enabled, text, colours, offsets and the rest of the record.
void Sync(_t_QVView& view);
void SetItems(_t_QVView& view);
void Focus(_t_QVView& view);
bool HasFocus(const _t_QVView& view);
void Invalidate(_t_QVView& view);
// The widget's allocation in its parent, false when it has none yet.
bool Allocation(const _t_QVView& view, QVRect& rect);
void* Window(const _t_QVView& view);

}  // namespace host::view_widgets
