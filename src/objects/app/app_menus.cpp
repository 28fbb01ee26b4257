// The members of `app` that add to the viewer's menus, hide their items, run them by name and list
// them.
#include <list>

#include "foundation/extension.h"
#include "foundation/host_error.h"
#include "objects/app/app_members.h"
#include "objects/doc/doc_object.h"
#include "plugin/scripts/evaluation.h"
#include "plugin/scripts/run_with_event.h"
#include "runtime/context.h"
#include "runtime/upcalls.h"
#include "tezra/host/application.h"
#include "tezra/host/data.h"
#include "tezra/host/shell.h"

namespace {

constexpr char kHiddenMenuName[] = "Tezra:ConfigHiddenMenu";
constexpr char kTreeItemClass[] = "treeItem";
// The item that closes the front document, which also ends the script that runs it.
constexpr std::string_view kCloseItem = "Close";

// The scripts of an item that a script added; they live as long as the item, which is as long as
// the viewer.
struct MenuItemScriptRec {
  std::string name;
  std::u16string exec;
  std::u16string marked;
  std::u16string enable;
  std::string addedBy;  // The folder-level file whose script added the item, if one did.
};
std::list<MenuItemScriptRec> s_menuItemScripts;

QVMenu s_HiddenMenu = nullptr;

// Runs the script for the active document under the event Menu/Exec, and answers its return code.
// An error in it is reported as any script's, naming the folder-level file that added the item.
bool RunMenuItemScript(const MenuItemScriptRec& record, const std::u16string& script) {
  const PDDoc doc = TZGetActiveDoc();
  const TZObject docObject = doc ? TZDocObjFromPDDoc(doc) : nullptr;
  const TZContext context = docObject ? TZObjectGetContext(docObject) : TZGetPrivateContext();
  const TempScope scope(context);
  const TZObject event = NewEvent(context, kMenuExec);
  TZEventSetTarget(event, docObject);
  DefineProperty(event, "targetName", record.name);
  if (!record.addedBy.empty()) {
    DefineProperty(event, "fileName", record.addedBy + " (Menu " + record.name + ":Exec)");
  }
  return RunScript(doc, script, event) &&
         HostData_CabinetGetBool(TZEventGetCab(event), kEventReturnCodeKey, false);
}

void MenuItemExecuteProc(void* data) {
  const auto& record = *static_cast<MenuItemScriptRec*>(data);
  if (!record.exec.empty()) RunMenuItemScript(record, record.exec);
}

QSBool MenuItemComputeEnabledProc(void* data) {
  const auto& record = *static_cast<MenuItemScriptRec*>(data);
  return record.enable.empty() || RunMenuItemScript(record, record.enable);
}

QSBool MenuItemComputeMarkedProc(void* data) {
  const auto& record = *static_cast<MenuItemScriptRec*>(data);
  return !record.marked.empty() && RunMenuItemScript(record, record.marked);
}

std::string Stripped(std::string text, const char* argument) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == text.npos) throw ScriptError::Type(argument);
  text.erase(0, first);
  text.erase(text.find_last_not_of(" \t\r\n") + 1);
  return text;
}

// The menu of that name, or the submenu of the item of that name; a reference for the caller.
QVMenu AcquireParent(const std::string& name) {
  const QVMenubar menubar = HostApplication_GetMenubar();
  if (const QVMenuItem item = HostApplication_AcquireMenuItemByName(menubar, name.c_str())) {
    const QVMenu submenu = HostApplication_AcquireSubmenu(item);
    HostApplication_ReleaseMenuItem(item);
    if (submenu) return submenu;
  }
  if (const QVMenu menu = HostApplication_AcquireMenuByName(menubar, name.c_str())) return menu;
  throw ScriptError::Type("cParent");
}

struct MenuPlace {
  std::string name;
  std::string title;
  QVMenu parent;
};

MenuPlace PlaceOf(std::string name, std::string title, std::string parent) {
  name = Stripped(std::move(name), "cName");
  parent = Stripped(std::move(parent), "cParent");
  if (title.empty()) title = name;
  return {name, title, AcquireParent(parent)};
}

// A number counts items; a name, the place of that item. Either inserts after it unless
// `prepend`; a place beyond the menu is its end, or its start with `prepend`.
int32_t PositionIn(QVMenu parent, TZVal position, bool prepend) {
  int32_t at = kAppendPosition;
  const int32_t after = prepend ? 0 : 1;
  if (TZValGetType(position) == TZValType::kNumber) {
    at = TZValGetInt32(position) + after;
  } else if (TZValGetType(position) == TZValType::kString) {
    const std::string name = ValueAs<std::string>(position);
    const QVMenuItem item =
        HostApplication_AcquireMenuItemByName(HostApplication_GetMenubar(), name.c_str());
    if (item) {
      at = HostApplication_GetMenuItemIndex(item) + after;
      HostApplication_ReleaseMenuItem(item);
    }
  }
  if (at < 0 || at >= HostApplication_CountMenuItems(parent)) {
    at = prepend ? kPrependPosition : kAppendPosition;
  }
  return at;
}

void QTZAppAddMenuItemCall(Call& call) {
  call.RequirePrivilege(kInitOrConsole);
  std::string name, title, parent;
  TZVal position = nullptr;
  std::u16string exec, enable, marked;
  bool prepend = false;
  call.Parse(Required("cName", name), Optional("cUser", title), Required("cParent", parent),
             Optional("nPos", position), Required("cExec", exec), Optional("cEnable", enable),
             Optional("cMarked", marked), Optional("bPrepend", prepend));
  const MenuPlace place = PlaceOf(name, title, parent);
  const int32_t at = PositionIn(place.parent, position, prepend);

  const TZObject event = TZEventStackGetTop();
  auto& record = s_menuItemScripts.emplace_back(
      MenuItemScriptRec{place.name, exec, marked, enable,
                        event ? TZObjectGetDataText(event, "fileName", TZDataLookup::kOwn) : ""});
  const QVMenuItem item = HostApplication_NewMenuItem(place.title.c_str(), place.name.c_str(),
                                                      nullptr, false, 0, 0, nullptr, gExtensionID);
  HostApplication_SetMenuItemExecuteProc(item, MakeCallback(MenuItemExecuteProc), &record);
  HostApplication_SetMenuItemComputeEnabledProc(item, MakeCallback(MenuItemComputeEnabledProc),
                                                &record);
  HostApplication_SetMenuItemComputeMarkedProc(item, MakeCallback(MenuItemComputeMarkedProc),
                                               &record);
  HostApplication_AddMenuItem(place.parent, item, at);
  HostApplication_ReleaseMenuItem(item);
  HostApplication_ReleaseMenu(place.parent);
}

void QTZAppAddSubMenuCall(Call& call) {
  call.RequirePrivilege(kInitOrConsole);
  std::string name, title, parent;
  int32_t position = kAppendPosition;
  call.Parse(Required("cName", name), Optional("cUser", title), Required("cParent", parent),
             Optional("nPos", position));
  const MenuPlace place = PlaceOf(name, title, parent);
  if (position < 0 || position >= HostApplication_CountMenuItems(place.parent)) {
    position = kAppendPosition;
  }
  const QVMenu menu =
      HostApplication_NewMenu(place.title.c_str(), place.name.c_str(), gExtensionID);
  const QVMenuItem item = HostApplication_NewMenuItem(place.title.c_str(), place.name.c_str(), menu,
                                                      false, 0, 0, nullptr, gExtensionID);
  HostApplication_AddMenuItem(place.parent, item, position);
  HostApplication_ReleaseMenuItem(item);
  HostApplication_ReleaseMenu(menu);
  HostApplication_ReleaseMenu(place.parent);
}

// Hidden menus and items move into a menu that is not shown, where they can still be run.
void QTZAppHideMenuItemCall(Call& call) {
  call.RequirePrivilege(kInitOrConsole);
  const QVMenubar menubar = HostApplication_GetMenubar();
  if (!menubar) throw ScriptError::General();
  std::optional<std::string> name;
  call.Parse(Required("cName", name));
  if (!name) return;
  if (!s_HiddenMenu) {
    s_HiddenMenu = HostApplication_NewMenu("ConfigHiddenMenu", kHiddenMenuName, gExtensionID);
    HostApplication_AddHiddenMenu(menubar, s_HiddenMenu);
  }
  if (const QVMenu menu = HostApplication_AcquireMenuByName(menubar, name->c_str())) {
    if (const QVMenuItem parent = HostApplication_GetParentMenuItem(menu)) {
      HostApplication_AcquireMenuItem(parent);
      HostApplication_RemoveMenuItem(parent);
      HostApplication_AddMenuItem(s_HiddenMenu, parent, kAppendPosition);
      HostApplication_ReleaseMenuItem(parent);
    } else {
      HostApplication_RemoveMenu(menubar, menu);
      const QVMenuItem item = HostApplication_NewMenuItem(name->c_str(), name->c_str(), menu, false,
                                                          0, 0, nullptr, gExtensionID);
      HostApplication_AddMenuItem(s_HiddenMenu, item, kAppendPosition);
      HostApplication_ReleaseMenuItem(item);
    }
    HostApplication_ReleaseMenu(menu);
  } else if (const QVMenuItem item =
                 HostApplication_AcquireMenuItemByName(menubar, name->c_str())) {
    HostApplication_RemoveMenuItem(item);
    HostApplication_AddMenuItem(s_HiddenMenu, item, kAppendPosition);
    HostApplication_ReleaseMenuItem(item);
  }
}

void QTZAppHideToolbarButtonCall(Call& call) {
  call.RequirePrivilege(kInitOrConsole);
  const QVToolBar toolbar = HostApplication_GetToolbar();
  if (!toolbar) throw ScriptError::General();
  std::optional<std::string> name;
  call.Parse(Required("cName", name));
  if (!name) return;
  const QSAtom atom = HostKernel_AtomFromString(name->c_str());
  if (const QVToolButton button = HostApplication_GetToolButtonByName(toolbar, atom)) {
    HostApplication_RemoveToolButton(button);
  }
}

std::u16string TreeItemToString(Call& call) {
  const TZObject self = call.self();
  try {
    std::u16string text = u"[cName:" + GetProperty<std::u16string>(self, "cName");
    const TZObject children = GetProperty<TZObject>(self, "oChildren");
    if (children && GetProperty<uint32_t>(children, "length") >= 1) {
      text += u", oChildren:[" + GetProperty<std::u16string>(self, "oChildren") + u"]";
    }
    return text + u"]";
  } catch (const PendingException&) {
    TZReportPendingException(call.context());
    throw PendingException();
  }
}

constexpr Member kTreeItemMembers[] = {Method<TreeItemToString>("toString")};

TZObject AppendTreeItem(TZObject array, const std::string& name) {
  const TZContext context = TZObjectGetContext(array);
  const TZObject item = NewObject(context, kTreeItemClass);
  DefineProperty(array, TZObjectGetLen(array), item);
  DefineProperty(item, "cName", name);
  const TZObject children = NewArray(context);
  DefineProperty(item, "oChildren", children);
  AddMembers(item, kTreeItemMembers);
  return children;
}

void ListMenuItems(TZObject array, QVMenu menu) {
  for (int32_t index = 0; index < HostApplication_CountMenuItems(menu); ++index) {
    const QVMenuItem item = HostApplication_AcquireMenuItemAt(menu, index);
    const QVMenu submenu = HostApplication_AcquireSubmenu(item);
    if (HostApplication_IsMenuItemListable(item)) {
      const TZObject children = AppendTreeItem(array, HostApplication_GetMenuItemName(item));
      if (submenu) ListMenuItems(children, submenu);
    }
    if (submenu) HostApplication_ReleaseMenu(submenu);
    HostApplication_ReleaseMenuItem(item);
  }
}

TZObject QTZAppListMenuItemsCall(Call& call) {
  const TZObject array = NewArray(call.context());
  const QVMenubar menubar = HostApplication_GetMenubar();
  for (int32_t index = 0; index < HostApplication_CountMenus(menubar); ++index) {
    const QVMenu menu = HostApplication_AcquireMenuAt(menubar, index);
    if (!HostApplication_IsMenuHidden(menu)) {
      const std::string name = HostKernel_AtomToString(HostApplication_GetMenuName(menu));
      ListMenuItems(AppendTreeItem(array, name), menu);
    }
    HostApplication_ReleaseMenu(menu);
  }
  return array;
}

// The buttons of a tool bar or fly-out go into the children of its item.
struct ButtonList {
  TZObject children;
  QVToolBar toolBar;
};

bool ListToolButtonsProc(QVToolButton button, void* data) {
  const auto& [children, toolBar] = *static_cast<ButtonList*>(data);
  if (!HostShell_IsToolButtonListable(button)) return true;
  ButtonList flyout{
      AppendTreeItem(children, HostKernel_AtomToString(HostApplication_GetToolButtonName(button))),
      HostApplication_GetToolButtonFlyout(button)};
  if (flyout.toolBar && button != HostShell_GetToolbarParentButton(toolBar)) {
    HostApplication_EnumToolButtons(flyout.toolBar, ListToolButtonsProc, &flyout);
  }
  return true;
}

struct ToolbarList {
  TZObject array;
  QVDoc window;
};

// The bars of the tool area that the window shows; fly-outs are listed under their buttons.
bool ListToolbarsProc(QVToolBar toolBar, void* data) {
  const auto& [array, window] = *static_cast<ToolbarList*>(data);
  if (HostShell_IsToolbarShown(toolBar, window) && !HostShell_GetToolbarParentButton(toolBar) &&
      HostShell_GetToolbarKind(toolBar) == ToolBarKind::kToolArea) {
    ButtonList buttons{AppendTreeItem(array, HostShell_GetToolbarName(toolBar)), toolBar};
    HostApplication_EnumToolButtons(toolBar, ListToolButtonsProc, &buttons);
  }
  return true;
}

TZObject QTZAppListToolbarButtonsCall(Call& call) {
  ToolbarList list{NewArray(call.context()), RunningWindow()};
  HostShell_EnumToolbars(ListToolbarsProc, &list);
  return list.array;
}

constexpr Member kMembers[] = {
    Method<QTZAppExecMenuItemCall>("execMenuItem"),
    Method<QTZAppHideMenuItemCall>("hideMenuItem"),
    Method<QTZAppHideToolbarButtonCall>("hideToolbarButton"),
    Method<QTZAppAddMenuItemCall>("addMenuItem"),
    Method<QTZAppAddSubMenuCall>("addSubMenu"),
    Method<QTZAppListMenuItemsCall>("listMenuItems"),
    Method<QTZAppListToolbarButtonsCall>("listToolbarButtons"),
};

}  // namespace

// Whether another plug-in runs the script for a Feat object that it vouches for.
static bool IsFeatRun(const Call& call) {
  if (std::string_view(TZObjectGetClassName(call.self())) != "Feat") return false;
  const TZEventCab cabinet = TZEventGetCab(TZEventStackGetTop());
  return cabinet && HostData_CabinetGetBool(cabinet, "bFEAT", false);
}

void QTZAppExecMenuItemCall(Call& call) {
  std::string name;
  TZObject docObject = nullptr;
  call.Parse(Required("cMenuItem", name), Optional("oDoc", docObject));
  if (name.empty()) throw ScriptError(TZErrorType::kInvalidArgs);
  if (name == "Paste" || name == "Quit") throw ScriptError::NotAllowed();
  const PDDoc doc = docObject ? GetPrivate<PDDoc>(docObject, kPDDocKey) : nullptr;
  const QVMenuItem item =
      HostApplication_AcquireMenuItemByName(HostApplication_GetMenubar(), name.c_str());
  if (!item) throw ScriptError(TZErrorType::kInvalidArgs);

  const bool privileged = IsFeatRun(call) || call.IsPrivileged(kBatchOrConsole);
  // The item acts on the given document, in the viewer as in scripts.
  const QVDoc window = doc ? HostApplication_DocFromPDDoc(doc) : nullptr;
  // A document closes only itself, or one that it may see, and not the user's front document.
  if (const QVDoc closed = window ? window : HostApplication_GetActiveDoc();
      name == kCloseItem && closed && !privileged &&
      !MayClose(HostApplication_DocGetPDDoc(closed))) {
    HostApplication_ReleaseMenuItem(item);
    throw ScriptError::NotAllowed();
  }
  if (window) HostShell_PushActiveDoc(window);
  if (doc) TZPushActiveDoc(doc);
  const QSErrorCode error = CatchHostError([&] {
    privileged ? HostApplication_ExecuteMenuItem(item) : HostShell_ExecuteMenuItemForScript(item);
  });
  if (doc) TZPopActiveDoc();
  if (window) HostShell_PopActiveDoc();
  HostApplication_ReleaseMenuItem(item);
  if (error) throw ScriptError::Raise(error);
  // The script's document may be gone; it ends here, quietly.
  if (name == kCloseItem) throw PendingException();
}

constinit const MemberList kAppMenuMembers = kMembers;
