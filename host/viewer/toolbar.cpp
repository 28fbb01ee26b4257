// The main tool bar with the viewer's own buttons, the message bars, the fly-outs of buttons, and
// the buttons that plug-ins add to them.
#include <algorithm>
#include <map>
#include <utility>

#include "core/atom.h"
#include "core/encodings.h"
#include "core/text.h"
#include "tezra/host/application.h"
#include "tezra/host/data.h"
#include "tezra/host/shell.h"
#include "tezra/owned.h"
#include "tezra/unicode.h"
#include "viewer/menus.h"
#include "viewer/message_bar.h"

namespace host {
namespace {

constexpr char kMainToolBar[] = "Main";

// The items of the viewer's own menus that the main tool bar offers as well.
constexpr struct {
  const char* item;
  const char* label;
  const char* help;
} kStockButtons[] = {
    {"FirstPage", "First", "Go to the first page"},
    {"PrevPage", "Previous", "Go to the previous page"},
    {"NextPage", "Next", "Go to the next page"},
    {"LastPage", "Last", "Go to the last page"},
};

void RunItem(void* item) { HostApplication_ExecuteMenuItem(static_cast<QVMenuItem>(item)); }

QSBool ItemIsEnabled(void* item) { return IsEnabled(static_cast<QVMenuItem>(item)); }

std::map<std::string, QVToolBar, std::less<>>& ToolBars() {
  static auto& bars = *new std::map<std::string, QVToolBar, std::less<>>;
  if (bars.empty()) {
    const QVToolBar main = bars[kMainToolBar] = NewRecord(_t_QVToolBar{kMainToolBar});
    for (const auto& stock : kStockButtons) {
      const QVMenuItem item = FindMenuItem(stock.item);
      const QVToolButton button = NewRecord(_t_QVToolButton{.name = AtomOf(stock.item),
                                                            .label = stock.label,
                                                            .help = stock.help,
                                                            .execute = {RunItem, item},
                                                            .visible = {ItemIsEnabled, item},
                                                            .toolBar = main});
      main->buttons.push_back(button);
    }
  }
  return bars;
}

// Builds the faces of the bar's buttons that are made of views and have none, in a view at the top
// that holds them all. Views that were destroyed are built again.
void BuildFaces(QVToolBar toolBar) {
  for (const QVToolButton button : toolBar->buttons) {
    const auto [create, clientData] = button->create;
    if (!create || button->face) continue;
    if (!toolBar->views) {
      toolBar->views = HostContainerView_New(nullptr, toolBar->name.c_str());
      const Owned<QSText, HostData_DestroyText> title(NewText(FromUtf8(toolBar->title)));
      HostBaseView_SetText(toolBar->views, title.get());
      HostBaseView_AddDeathProc(
          toolBar->views, [](QVView, void* bar) { static_cast<QVToolBar>(bar)->views = nullptr; },
          toolBar);
      HostBaseView_Show(toolBar->views, toolBar->shown);
    }
    button->face = create(toolBar->views, clientData);
    if (button->face) {
      HostBaseView_AddDeathProc(
          button->face, [](QVView, void* face) { static_cast<QVToolButton>(face)->face = nullptr; },
          button);
    }
  }
}

}  // namespace

bool IsVisible(QVToolButton button) {
  const auto& [visible, clientData] = Deref(button).visible;
  return !visible || visible(clientData) != 0;
}

void PressToolButton(QVToolButton button) {
  if (!IsVisible(button)) return;
  if (button->menu) PrepareMenu(button->menu);
  const auto& [execute, clientData] = button->execute;
  if (execute) execute(clientData);
}

std::string VisibleLabels(QVToolBar toolBar) {
  std::string labels;
  for (const QVToolButton button : Deref(toolBar).buttons) {
    if (button->label.empty() || !IsVisible(button)) continue;
    labels += (labels.empty() ? "" : ", ") + button->label;
  }
  return labels;
}

QVToolBar HostApplication_GetToolBarByName(const char* name, const char* innerName) {
  Require(name && *name, "A tool bar needs a name.");
  Require(!innerName || !*innerName, "This viewer's tool bars hold no other tool bars.");
  auto& bars = ToolBars();
  const auto known = bars.find(name);
  return known != bars.end() ? known->second : bars[name] = NewRecord(_t_QVToolBar{name});
}

QVToolBar HostApplication_GetToolbar() { return ToolBars().at(kMainToolBar); }

QVToolButton HostApplication_NewToolButton(QSAtom name, QVIcon icon, bool showsLabel,
                                           bool isSeparator) {
  return NewRecord(_t_QVToolButton{
      .name = name, .icon = icon, .showsLabel = showsLabel, .isSeparator = isSeparator});
}

void HostApplication_AddToolButton(QVToolBar toolBar, QVToolButton button, int32_t position) {
  Require(!Deref(button).toolBar, "The button is on a tool bar already.");
  auto& buttons = Deref(toolBar).buttons;
  const size_t at = position == kPrependPosition ? 0
                    : position < 0 || std::cmp_greater(position, buttons.size())
                        ? buttons.size()
                        : static_cast<size_t>(position);
  buttons.insert(buttons.begin() + at, button);
  button->toolBar = toolBar;
  BuildFaces(toolBar);
}

void HostApplication_RemoveToolButton(QVToolButton button) {
  if (const QVToolBar toolBar = Deref(button).toolBar) std::erase(toolBar->buttons, button);
  button->toolBar = nullptr;
}

QVToolButton HostApplication_GetToolButtonByName(QVToolBar toolBar, QSAtom name) {
  const auto& buttons = Deref(toolBar).buttons;
  const auto found = std::ranges::find(buttons, name, &_t_QVToolButton::name);
  return found != buttons.end() ? *found : nullptr;
}

QSAtom HostApplication_GetToolButtonName(QVToolButton button) { return Deref(button).name; }

void HostApplication_EnumToolButtons(QVToolBar toolBar, QVToolButtonEnumProc visit,
                                     void* clientData) {
  Require(visit != nullptr);
  for (const QVToolButton button : std::vector(Deref(toolBar).buttons)) {
    if (!visit(button, clientData)) return;
  }
}

void HostApplication_SetToolButtonExecuteProc(QVToolButton button, QVExecuteProc execute,
                                              void* clientData) {
  Deref(button).execute = {execute, clientData};
}

void HostApplication_SetToolButtonVisibleProc(QVToolButton button, QVComputeProc visible,
                                              void* clientData) {
  Deref(button).visible = {visible, clientData};
}

void HostApplication_SetToolButtonLabelText(QVToolButton button, QSConstText label,
                                            uint32_t flags) {
  Deref(button).label = Utf8Of(label);
  button->labelFlags = flags;
}

void HostApplication_SetToolButtonHelpText(QVToolButton button, const char* help) {
  Deref(button).help = help ? ToUtf8(Decode(help, HostApplication_GetLanguageEncoding()).text) : "";
}

void HostApplication_SetToolButtonStyle(QVToolButton button, int32_t style) {
  Deref(button).style = style;
}

void HostApplication_SetToolButtonMenu(QVToolButton button, QVMenu menu) {
  if (menu) HostApplication_AcquireMenu(menu);
  if (Deref(button).menu) HostApplication_ReleaseMenu(button->menu);
  button->menu = menu;
}

QVToolBar HostShell_FindToolBar(const char* name) {
  const auto& bars = ToolBars();
  const auto known = bars.find(RequireText(name));
  return known != bars.end() ? known->second : nullptr;
}

QVToolBar HostShell_NewToolBar(const char* name, QSConstText title) {
  Require(*RequireText(name) && !HostShell_FindToolBar(name), "A tool bar of that name exists.");
  return ToolBars()[name] = NewRecord(_t_QVToolBar{.name = name, .title = Utf8Of(title)});
}

QVToolButton HostShell_NewViewToolButton(QSAtom name, QVViewCreateProc create, void* clientData) {
  Require(create != nullptr, "A button made of views needs a procedure that makes them.");
  return NewRecord(_t_QVToolButton{.name = name, .create = {create, clientData}});
}

void HostShell_ShowToolBar(QVToolBar toolBar, QVDoc window, bool show) {
  Deref(toolBar).shown = show;
  toolBar->window = window;
  BuildFaces(toolBar);
  if (toolBar->views) HostBaseView_Show(toolBar->views, show);
}

QVIcon HostShell_GetIconByName(const char* name) {
  static auto& icons = *new std::map<std::string, QVIcon, std::less<>>;
  const auto known = icons.find(RequireText(name));
  return known != icons.end() ? known->second : icons[name] = NewRecord(_t_QVIcon{name});
}

const char* HostShell_GetToolbarName(QVToolBar toolBar) { return Deref(toolBar).name.c_str(); }

bool HostShell_IsToolButtonListable(QVToolButton button) {
  return !Deref(button).isSeparator && IsVisible(button);
}

namespace {

// Fly-outs have no name, so they are kept apart from the bars found by name.
std::vector<QVToolBar>& Flyouts() {
  static auto& flyouts = *new std::vector<QVToolBar>;
  return flyouts;
}

}  // namespace

QVToolBar HostApplication_NewFlyout() {
  return Flyouts().emplace_back(NewRecord(_t_QVToolBar{.isFlyout = true}));
}

// One button to a fly-out keeps every chain of fly-outs from a bar free of loops.
void HostApplication_SetToolButtonFlyout(QVToolButton button, QVToolBar flyout) {
  if (flyout) {
    Require(Deref(flyout).isFlyout, "That tool bar is no fly-out.");
    Require(!flyout->parent || flyout->parent == button, "Another button shows that fly-out.");
  }
  if (Deref(button).flyout) button->flyout->parent = nullptr;
  button->flyout = flyout;
  if (flyout) flyout->parent = button;
}

QVToolBar HostApplication_GetToolButtonFlyout(QVToolButton button) { return Deref(button).flyout; }

void HostShell_EnumToolbars(QVToolBarEnumProc visit, void* clientData) {
  Require(visit != nullptr);
  const QVToolBar main = HostApplication_GetToolbar();
  std::vector<QVToolBar> bars{main};
  for (const auto& [name, bar] : ToolBars()) {
    if (bar != main) bars.push_back(bar);
  }
  bars.insert(bars.end(), Flyouts().begin(), Flyouts().end());
  for (const QVToolBar bar : bars) {
    if (!visit(bar, clientData)) return;
  }
}

bool HostShell_IsToolbarShown(QVToolBar toolBar, QVDoc window) {
  switch (HostShell_GetToolbarKind(toolBar)) {
    case ToolBarKind::kFlyout:
      return false;
    case ToolBarKind::kMessageBar: {
      const MessageBar* bar = window ? MessageBarOf(window) : nullptr;
      return bar && bar->toolBar == toolBar;
    }
    case ToolBarKind::kToolArea:
      break;
  }
  return window ? HostShell_IsDocToolbarVisible(window)
                : HostApplication_GetAppPreference(AppPreference::kHorizontalToolbar).number != 0;
}

QVToolButton HostShell_GetToolbarParentButton(QVToolBar toolBar) { return Deref(toolBar).parent; }

ToolBarKind HostShell_GetToolbarKind(QVToolBar toolBar) {
  if (Deref(toolBar).isFlyout) return ToolBarKind::kFlyout;
  return toolBar != HostApplication_GetToolbar() && IsMessageBarToolBar(toolBar)
             ? ToolBarKind::kMessageBar
             : ToolBarKind::kToolArea;
}

}  // namespace host
