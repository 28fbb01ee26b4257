// The viewer's menus, tool bars and commands, as the host's own code uses them.
//
// Their records are never freed, so a handle that a plug-in holds too long stays harmless; the
// reference counts only say who is still using one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "tezra/host/menus.h"
#include "tezra/host/views.h"

template <class Proc>
struct HostProc {
  Proc procedure = nullptr;
  void* clientData = nullptr;
};

struct _t_QVMenuItem {
  std::string title;
  std::string name;
  QVMenu submenu = nullptr;  // Holds a reference.
  QVMenu menu = nullptr;     // The menu that holds it, with a reference.
  bool longMenusOnly = false;
  char shortcut = 0;
  int16_t flags = 0;
  QVIcon icon = nullptr;
  HostProc<QVExecuteProc> execute;
  HostProc<QVComputeProc> enabled;
  HostProc<QVComputeProc> marked;
  HostProc<QVExecuteProc> removed;
  int32_t references = 1;
};

struct _t_QVMenu {
  std::string title;
  std::string name;
  std::vector<QVMenuItem> items;
  QVMenuItem parent = nullptr;  // The item whose submenu it is.
  bool onMenubar = false;
  HostProc<QVMenuUpdateProc> update;
  int32_t references = 1;
};

struct _t_QVToolButton {
  QSAtom name;
  QVIcon icon = nullptr;
  bool showsLabel = false;
  bool isSeparator = false;
  std::string label;
  uint32_t labelFlags = 0;
  std::string help;
  int32_t style = 0;
  HostProc<QVExecuteProc> execute;
  HostProc<QVComputeProc> visible;
  QVMenu menu = nullptr;  // Holds a reference.
  QVToolBar toolBar = nullptr;
  QVToolBar flyout = nullptr;
  // Of a button made of views: what builds its face, and the face once built.
  HostProc<QVViewCreateProc> create;
  QVView face = nullptr;
};

struct _t_QVToolBar {
  std::string name;
  std::vector<QVToolButton> buttons;
  bool isFlyout = false;
  QVToolButton parent = nullptr;  // Of a fly-out, the button that shows it.
  std::string title;
  QVView views = nullptr;  // What holds the faces of buttons made of views.
  bool shown = false;
  QVDoc window = nullptr;  // The window that it is shown over, null for the application.
};

struct _t_QVIcon {
  std::string name;  // Empty for an icon drawn from a form XObject.
  int32_t width = 0;
  int32_t height = 0;
  std::string pixels;  // Of a drawn icon: rows from the top, each pixel its A, R, G and B bytes.
};

namespace host {

// The language-independent names of the viewer's own menus and items.
inline constexpr char kCloseItem[] = "Close";
inline constexpr char kPreferencesItem[] = "Preferences";
// Plug-ins put their advanced script tools before this separator.
inline constexpr char kEndAdvancedJavaScriptGroup[] = "endAdvancedJavaScriptGroup";

// Makes a record that lives as long as the host.
template <class Record>
Record* NewRecord(Record record) {
  static auto& records = *new std::vector<std::unique_ptr<Record>>;
  return records.emplace_back(std::make_unique<Record>(std::move(record))).get();
}

// The first menu or item of that name, depth first under the menu bar; null if none.
QVMenu FindMenu(std::string_view name);
QVMenuItem FindMenuItem(std::string_view name);

bool IsEnabled(QVMenuItem item);
// Lets the menu fill itself, as before it is shown.
void PrepareMenu(QVMenu menu);

bool IsVisible(QVToolButton button);
// Runs the button's procedure, or prepares its menu.
void PressToolButton(QVToolButton button);
// The bar's visible buttons that carry a label, in order, joined by ", ".
std::string VisibleLabels(QVToolBar toolBar);

// The registered commands, in the order of registration.
const std::vector<QVCommand>& RegisteredCommands();
// Gives the command the document that it is to work on, or none.
void SetCommandDocument(QVCommand command, PDDoc doc);
const QVCommandHandlerRec& HandlerOf(QVCommand command);

}  // namespace host

namespace host {

// A string argument that must not be null.
inline const char* RequireText(const char* text) {
  Require(text != nullptr, "A required text is null.");
  return text;
}

}  // namespace host
