// The members of `app` that show a pop-up menu over the document's page and answer the choice.
#include <algorithm>
#include <list>
#include <optional>

#include "foundation/extension.h"
#include "foundation/host_error.h"
#include "objects/app/app_members.h"
#include "runtime/arguments.h"
#include "runtime/context.h"
#include "tezra/host/application.h"

namespace {

constexpr char kPopUpName[] = "Tezra:JSPopUp";
constexpr char kPopUpTitle[] = "JavaScript PopUp";
constexpr char16_t kSeparator[] = u"-";
// Menus within menus deeper than this are refused; a list that holds itself would never end.
constexpr int kMaxNesting = 32;
// More entries than a menu could ever show; a long, sparse list is refused rather than walked.
constexpr uint32_t kMaxEntries = 10000;

// The answers of the items of the menu being shown, and the one chosen.
struct PopUp {
  std::list<std::u16string> answers;
  const std::u16string* choice = nullptr;
};
PopUp* s_PopUp = nullptr;

void PopUpMenuItemExecProc(void* answer) {
  if (s_PopUp) s_PopUp->choice = static_cast<const std::u16string*>(answer);
}

QSBool PopUpMenuItemDisabledProc(void*) { return false; }

QSBool PopUpMenuItemMarkedProc(void*) { return true; }

struct MenuOwner {
  QVMenu menu;
  ~MenuOwner() {
    if (menu) IgnoreErrors([&] { HostApplication_ReleaseMenu(menu); });
  }
};

void RequireDepth(int depth) {
  if (depth > kMaxNesting) throw ScriptError::General("The menu is nested too deeply.");
}

void AddItem(PopUp& popUp, QVMenu menu, const std::u16string& title, QVMenu submenu,
             const std::u16string& answer, bool enabled = true, bool marked = false) {
  const CQSText text(title);
  const std::string name = text.Utf8();
  const QVMenuItem item = HostApplication_NewMenuItemWithText(text.get(), name.c_str(), submenu,
                                                              false, 0, 0, nullptr, gExtensionID);
  if (title != kSeparator) {
    HostApplication_SetMenuItemExecuteProc(item, MakeCallback(PopUpMenuItemExecProc),
                                           &popUp.answers.emplace_back(answer));
    if (!enabled) {
      HostApplication_SetMenuItemComputeEnabledProc(item, MakeCallback(PopUpMenuItemDisabledProc),
                                                    nullptr);
    }
    if (marked) {
      HostApplication_SetMenuItemComputeMarkedProc(item, MakeCallback(PopUpMenuItemMarkedProc),
                                                   nullptr);
    }
  }
  HostApplication_AddMenuItem(menu, item, kAppendPosition);
  HostApplication_ReleaseMenuItem(item);
}

bool ReadString(TZVal value, std::u16string& text) {
  return TZValGetType(value) == TZValType::kString && TZValGetUnits(value, text);
}

// A property of a menu's list, or nothing when reading it throws: such an entry ends its list. A
// stop of the script still ends the script.
template <class Key>
std::optional<TZVal> ReadEntry(TZObject list, const Key& key) {
  const TZContext context = TZObjectGetContext(list);
  const TZVal value = TZValCreate(context, kTemporary);
  if (TZObjectGet(list, NewValue(context, key), value)) return value;
  if (!TZIsExceptionPending(context)) throw PendingException();
  TZClearPendingException(context);
  return std::nullopt;
}

template <class Key>
std::optional<uint32_t> ReadCount(TZObject list, const Key& key) {
  const std::optional<TZVal> value = ReadEntry(list, key);
  if (!value) return std::nullopt;
  return TZValGetUns32(*value);
}

// Strings are items or, for "-", separators; arrays of a title and items are submenus.
void AddPopUpEntries(PopUp& popUp, QVMenu menu, TZObject list, uint32_t first, int depth);

// False when the entry cannot be read.
bool AddPopUpEntry(PopUp& popUp, QVMenu menu, TZVal entry, int depth) {
  std::u16string text;
  if (ReadString(entry, text)) {
    AddItem(popUp, menu, text, nullptr, text);
    return true;
  }
  const TZObject array =
      TZValGetType(entry) == TZValType::kObject ? TZValGetObject(entry, kTemporary) : nullptr;
  if (!array) return true;
  const std::optional<uint32_t> length = ReadCount(array, "length");
  if (!length) return false;
  if (*length < 2) return true;
  RequireDepth(depth + 1);
  const std::optional<TZVal> first = ReadEntry(array, 0u);
  if (!first) return true;
  const auto title = ValueAs<std::u16string>(*first);
  const CQSText titleText(title);
  const MenuOwner submenu{
      HostApplication_NewMenuWithText(titleText.get(), titleText.Utf8().c_str(), gExtensionID)};
  AddPopUpEntries(popUp, submenu.menu, array, 1, depth + 1);
  AddItem(popUp, menu, title, submenu.menu, title);
  return true;
}

void AddPopUpEntries(PopUp& popUp, QVMenu menu, TZObject list, uint32_t first, int depth) {
  const uint32_t count = ReadCount(list, "length").value_or(0);
  if (count > kMaxEntries) throw ScriptError::General("The menu has too many entries.");
  for (uint32_t index = first; index < count; ++index) {
    const TempScope scope(TZObjectGetContext(list));
    const std::optional<TZVal> entry = ReadEntry(list, index);
    if (!entry || !AddPopUpEntry(popUp, menu, *entry, depth)) break;
  }
}

struct ItemSpec {
  CQSText name;
  bool enabled = true;
  bool marked = false;
  std::optional<CQSText> answer;
  TZObject submenu = nullptr;
};

// False for an item that cannot be read, which ends its list.
bool ReadItem(TZContext context, TZObject object, ItemSpec& spec) {
  std::u16string name;
  std::u16string answer;
  QSBool enabled = true;
  QSBool marked = false;
  TZObject submenu = nullptr;
  _TZArgParseRec parameters[] = {{"cName", TZArgType::kUCString, false, false, &name},
                                 {"bEnabled", TZArgType::kBoolean, false, true, &enabled},
                                 {"bMarked", TZArgType::kBoolean, false, true, &marked},
                                 {"cReturn", TZArgType::kUCString, false, true, &answer},
                                 {"oSubMenu", TZArgType::kObject, false, true, &submenu},
                                 {}};
  _TZArgParseErrorRec error{};
  if (!ParseNamedArguments(parameters, context, object, &error, TextForm::kUnits)) {
    TZClearPendingException(context);
    return false;
  }
  spec.name = CQSText(name);
  spec.enabled = enabled;
  spec.marked = marked;
  if (parameters[3].filled) spec.answer = CQSText(answer);
  spec.submenu = submenu;
  return true;
}

// The menu of a list of item objects, or of one item object.
QVMenu BuildPopUpMenuEx(PopUp& popUp, TZObject list, const CQSText& title, const std::string& name,
                        int depth) {
  RequireDepth(depth);
  const TZContext context = TZObjectGetContext(list);
  MenuOwner menu{HostApplication_NewMenuWithText(title.get(), name.c_str(), gExtensionID)};
  const bool isList = TZObjectPropertyExists(list, "length");
  const uint32_t count = isList ? std::min(ReadCount(list, "length").value_or(0), kMaxEntries) : 1;
  for (uint32_t index = 0; index < count; ++index) {
    const std::optional<TZVal> entry = isList ? ReadEntry(list, index) : std::nullopt;
    if (isList && !entry) break;
    const TZObject object = isList ? ValueAs<TZObject>(*entry) : list;
    ItemSpec spec;
    if (!object || !ReadItem(context, object, spec)) break;
    const MenuOwner submenu{
        spec.submenu ? BuildPopUpMenuEx(popUp, spec.submenu, spec.name,
                                        name + ":SubMenu" + std::to_string(index), depth + 1)
                     : nullptr};
    const std::u16string title = spec.name.Units();
    AddItem(popUp, menu.menu, title, submenu.menu, (spec.answer ? *spec.answer : spec.name).Units(),
            spec.enabled, spec.marked);
  }
  return std::exchange(menu.menu, nullptr);
}

// Shows the menu at the mouse and answers the choice, if any.
void ShowAndAnswer(Call& call, PopUp& popUp, QVDoc window, QVMenu menu) {
  const QVPageView view = HostApplication_DocGetPageView(window);
  int32_t x = 0;
  int32_t y = 0;
  HostApplication_GetMousePosition(view, &x, &y);
  s_PopUp = &popUp;
  const QSErrorCode error =
      CatchHostError([&] { HostApplication_ShowPopUpMenu(view, menu, x, y, 0, 0); });
  s_PopUp = nullptr;
  if (error) throw ScriptError::General();
  if (popUp.choice) call.Return(*popUp.choice);
}

template <class Build>
void PopUpMenuCall(Call& call, Build&& build) {
  call.Return(nullptr);
  const QVDoc window = RunningWindow();
  if (!window) return;
  PopUp popUp;
  MenuOwner menu{nullptr};
  if (CatchHostError([&] { menu.menu = build(popUp); })) throw ScriptError::General();
  ShowAndAnswer(call, popUp, window, menu.menu);
}

void QTZAppPopUpMenuCall(Call& call) {
  PopUpMenuCall(call, [&](PopUp& popUp) {
    MenuOwner menu{HostApplication_NewMenu(kPopUpTitle, kPopUpName, gExtensionID)};
    AddPopUpEntries(popUp, menu.menu, call.arguments(), 0, 0);
    return std::exchange(menu.menu, nullptr);
  });
}

void QTZAppPopUpMenuExCall(Call& call) {
  PopUpMenuCall(call, [&](PopUp& popUp) {
    return BuildPopUpMenuEx(popUp, call.arguments(), CQSText::FromUtf8(kPopUpTitle), kPopUpName, 0);
  });
}

constexpr Member kMembers[] = {
    Method<QTZAppPopUpMenuCall>("popUpMenu"),
    Method<QTZAppPopUpMenuExCall>("popUpMenuEx"),
};

}  // namespace

constinit const MemberList kAppPopUpMenuMembers = kMembers;
