// The records of the viewer's menus, tool bars and commands.
#pragma once

#include <cstddef>

#include "tezra/types.h"

// The menu bar holds menus; a menu holds items; an item may have a submenu. Menus and items are
// counted references: what makes or acquires one releases it.
using QVMenubar = struct _t_QVMenubar*;
using QVMenu = struct _t_QVMenu*;
using QVMenuItem = struct _t_QVMenuItem*;

// Tool bars hold buttons. The main tool bar is always there, and plug-ins add others to the
// windows' tool area; the message bar of a document is the tool bar that a command names for it. A
// button may show a fly-out: a tool bar of its own.
using QVToolBar = struct _t_QVToolBar*;
using QVToolButton = struct _t_QVToolButton*;

// What a tool bar is: one of the windows' tool area, the buttons of a message bar, or the fly-out
// of a button.
enum class ToolBarKind : uint32_t { kFlyout = 1, kMessageBar = 2, kToolArea = 0x80000000 };

using QVIcon = struct _t_QVIcon*;

// The forms in which an icon's picture gives its pixels.
enum class IconPixels : int32_t {
  kArgb = 0  // Rows from the top, each pixel its alpha, red, green and blue bytes.
};

// An icon's picture, which lives as long as its icon.
struct QVIconImageRec {
  size_t size = sizeof(QVIconImageRec);
  // Its width and height in pixels.
  void (*getSize)(const QVIconImageRec* image, int32_t* width, int32_t* height) = nullptr;
  // A new read stream of its pixels in that form; null for a form that it cannot give.
  QSStm (*openStream)(const QVIconImageRec* image, IconPixels form) = nullptr;
};
using QVIconImage = const QVIconImageRec*;

// A named piece of work that a batch sequence or a document's message bar runs.
using QVCommand = struct _t_QVCommand*;

// Positions in a menu or a tool bar: an index, or one of these.
inline constexpr int32_t kAppendPosition = 9999;
inline constexpr int32_t kPrependPosition = -2;

// What a menu item or tool button does, and whether it is enabled, marked or visible.
using QVExecuteProc = void (*)(void* clientData);
using QVComputeProc = QSBool (*)(void* clientData);
// Answer whether to go on.
using QVToolButtonEnumProc = bool (*)(QVToolButton button, void* clientData);
using QVToolBarEnumProc = bool (*)(QVToolBar toolBar, void* clientData);
// Fills a menu just before it is shown.
using QVMenuUpdateProc = void (*)(QVMenu menu, void* clientData);

// The answers of a command's procedures.
enum class CommandStatus : int32_t {
  kDone = 0,
  kWorking = 1,
  kGoOn = 2,     // The work is done, and the sequence goes on.
  kStop = 3,     // Cancelled, or the sequence is to stop.
  kNoParams = 4  // It has nothing to work with.
};

// The procedures of a kind of command. Any may be null.
struct QVCommandHandlerRec {
  size_t size = sizeof(QVCommandHandlerRec);
  QSBool (*init)() = nullptr;
  QSBool (*term)() = nullptr;
  // Makes and registers the commands of that name that the handler offers.
  void (*registerCommands)(QSAtom name) = nullptr;
  void (*created)(QVCommand command) = nullptr;
  void (*destroyed)(QVCommand command) = nullptr;
  CommandStatus (*setParams)(QVCommand command, QSCabinet params) = nullptr;
  void (*getParams)(QVCommand command, QSCabinet params) = nullptr;
  // Fills the cabinet with the command's properties: all of them when it is empty, else those whose
  // keys it holds.
  void (*getProps)(QVCommand command, QSCabinet props) = nullptr;
  CommandStatus (*showDialog)(QVCommand command) = nullptr;
  CommandStatus (*work)(QVCommand command) = nullptr;
  CommandStatus (*cancel)(QVCommand command) = nullptr;
  CommandStatus (*reset)(QVCommand command) = nullptr;
};

// The properties by which a command asks for a document's message bar.
inline constexpr char kMessageBarItemKey[] = "IsMDCEItem";
inline constexpr char kMessageBarActiveKey[] = "MDCE:Active";
inline constexpr char kMessageBarDescriptionKey[] = "MDCE:Description";
inline constexpr char kMessageBarInstructionsKey[] = "MDCE:Instructions";
inline constexpr char kMessageBarIconKey[] = "MDCE:Icon";
inline constexpr char kMessageBarPriorityKey[] = "MDCE:Priority";
inline constexpr char kMessageBarToolBarKey[] = "MDCE:ToolBar";
inline constexpr char kMessageBarNameKey[] = "MDCE:Name";
// The type name of an icon as a cabinet's pointer.
inline constexpr char kIconTypeName[] = "QVIcon";
