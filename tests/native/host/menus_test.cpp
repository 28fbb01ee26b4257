// The menu tree, the tool bars and the commands that plug-ins find in the host and extend.
#include <gmock/gmock.h>

#include "core/cabinet.h"
#include "foundation/host_error.h"
#include "foundation/text.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/application.h"
#include "tezra/host/data.h"
#include "tezra/host/shell.h"
#include "viewer/menus.h"
#include "viewer/window.h"

namespace {

using testing::ElementsAre;

// Checks the menus, tool bars and commands through the calls that plug-ins use, with a few host
// functions to find items, press buttons and read labels. The callbacks report through s_calls and
// s_log, and s_enabled steers the one that answers whether an item is enabled or a button visible.
// What a test gets from an Acquire or New call for menus and items it releases once the menu or
// button holds it, while handles from Get and Find calls are only borrowed. Tool bars, buttons and
// commands stay registered after their test, so names start with "Test:" to keep clear of the
// host's own.
std::vector<std::string> NamesIn(QVMenu menu) {
  std::vector<std::string> names;
  for (int32_t index = 0; index < HostApplication_CountMenuItems(menu); ++index) {
    const QVMenuItem item = HostApplication_AcquireMenuItemAt(menu, index);
    names.push_back(HostApplication_GetMenuItemName(item));
    HostApplication_ReleaseMenuItem(item);
  }
  return names;
}

// Carries over from test to test, so a test sets it to 0 or compares with the value before.
int s_calls = 0;
// Each test that clears this sets it back to true, as later tests share it.
bool s_enabled = true;

// Adds the number that its client data points to, so the total tells how often it ran and also
// that the right pointer came through.
void Count(void* step) { s_calls += *static_cast<int*>(step); }
QSBool Enabled(void*) { return s_enabled; }

TEST(Menus, TheViewerHasItsOwnMenusAndItems) {
  const QVMenubar menubar = HostApplication_GetMenubar();
  std::vector<std::string> menus;
  for (int32_t index = 0; index < HostApplication_CountMenus(menubar); ++index) {
    const QVMenu menu = HostApplication_AcquireMenuAt(menubar, index);
    menus.push_back(HostKernel_AtomToString(HostApplication_GetMenuName(menu)));
    HostApplication_ReleaseMenu(menu);
  }
  EXPECT_THAT(menus, ElementsAre("File", "Edit", "View", "Advanced", "Window", "Help"));

  const QVMenuItem close = HostApplication_AcquireMenuItemByName(menubar, "Close");
  ASSERT_NE(close, nullptr);
  const QVMenu file = HostApplication_GetMenuItemMenu(close);
  EXPECT_EQ(HostApplication_GetMenuName(file), HostKernel_AtomFromString("File"));
  EXPECT_EQ(HostApplication_GetMenuItemIndex(close), 1);  // After Open...
  HostApplication_ReleaseMenuItem(close);
  // An unknown name gives null and raises no error.
  EXPECT_EQ(HostApplication_AcquireMenuItemByName(menubar, "NoSuchItem"), nullptr);
}

TEST(Menus, CloseClosesTheWindowInFront) {
  TempFolder folder;
  PdfBuilder().Write(folder / "a.pdf");
  const QVDoc window = host::OpenFileInWindow(folder / "a.pdf");
  // The item gets no window as an argument; it acts on the one in front, which is the one just
  // opened.
  HostApplication_ExecuteMenuItem(host::FindMenuItem(host::kCloseItem));
  EXPECT_FALSE(host::IsOpen(window));
}

TEST(Menus, ItemsGoWhereTheyAreAskedToAndRunWhenEnabled) {
  const QVMenu help = HostApplication_AcquireMenuByName(HostApplication_GetMenubar(), "Help");
  const QVMenu submenu = HostApplication_NewMenu("Tools", "Test:Tools", nullptr);
  const QVMenuItem parent =
      HostApplication_NewMenuItem("Tools", "Test:ToolsItem", submenu, 0, 0, 0, nullptr, nullptr);
  HostApplication_AddMenuItem(help, parent, kAppendPosition);
  // The list grows as b, then a b, then a c b. Position 77 lies past the end, so d is appended.
  for (const auto& [name, position] :
       {std::pair("b", kAppendPosition), {"a", kPrependPosition}, {"c", 1}, {"d", 77}}) {
    const QVMenuItem item =
        HostApplication_NewMenuItem(name, name, nullptr, 0, 0, 0, nullptr, nullptr);
    HostApplication_AddMenuItem(submenu, item, position);
    // From here the submenu alone keeps the item, which matters for the removal of "c" below.
    HostApplication_ReleaseMenuItem(item);
  }
  EXPECT_THAT(NamesIn(submenu), ElementsAre("a", "c", "b", "d"));
  EXPECT_EQ(HostApplication_GetParentMenuItem(submenu), parent);
  EXPECT_EQ(host::FindMenu("Test:Tools"), submenu);

  // Static, because the item keeps the address and not the value.
  static int step = 2;
  s_calls = 0;
  const QVMenuItem item = host::FindMenuItem("c");
  HostApplication_SetMenuItemExecuteProc(item, Count, &step);
  HostApplication_SetMenuItemComputeEnabledProc(item, Enabled, nullptr);
  HostApplication_ExecuteMenuItem(item);
  s_enabled = false;
  // Running a disabled item does nothing and raises no error. The total stays at one step of 2; a
  // second run would make it 4.
  HostApplication_ExecuteMenuItem(item);
  s_enabled = true;
  EXPECT_EQ(s_calls, 2);

  HostApplication_RemoveMenuItem(item);
  EXPECT_THAT(NamesIn(submenu), ElementsAre("a", "b", "d"));
  EXPECT_EQ(HostApplication_GetMenuItemMenu(item), nullptr);
  // The submenu held the last reference to "c", so its removal ended the item. A stale handle must
  // be reported as a bad parameter.
  EXPECT_EQ(CatchHostError([&] { HostApplication_ReleaseMenuItem(item); }), kErrorBadParameter);

  // Taking the parent item out of Help also detaches the submenu, which disappears once the test
  // gives up its own references.
  HostApplication_RemoveMenuItem(parent);
  HostApplication_ReleaseMenuItem(parent);
  HostApplication_ReleaseMenu(submenu);
  HostApplication_ReleaseMenu(help);
  EXPECT_EQ(host::FindMenu("Test:Tools"), nullptr);
}

void Fill(QVMenu menu, void*) {
  // Always takes the item at index 0, since those behind it move up after each removal.
  while (HostApplication_CountMenuItems(menu) > 0) {
    HostApplication_RemoveMenuItem(HostApplication_AcquireMenuItemAt(menu, 0));
  }
  const QVMenuItem item =
      HostApplication_NewMenuItem("Filled", "Filled", nullptr, 0, 0, 0, nullptr, nullptr);
  HostApplication_AddMenuItem(menu, item, kAppendPosition);
  HostApplication_ReleaseMenuItem(item);
}

TEST(ToolBars, ButtonsShowTheirLabelsWhenVisibleAndFillTheirMenus) {
  const QVToolBar bar = HostApplication_GetToolBarByName("Test:Bar", "");
  // The first request for an unknown name makes the bar, and later ones return the same bar.
  EXPECT_EQ(HostApplication_GetToolBarByName("Test:Bar", ""), bar);
  EXPECT_NE(HostApplication_GetToolbar(), bar);
  EXPECT_NE(HostApplication_GetToolButtonByName(HostApplication_GetToolbar(),
                                                HostKernel_AtomFromString("NextPage")),
            nullptr);

  const auto button = [&](const char* name, const char* label) {
    const QVToolButton made =
        HostApplication_NewToolButton(HostKernel_AtomFromString(name), nullptr, true, false);
    const CQSText text = CQSText::FromUtf8(label);
    HostApplication_SetToolButtonLabelText(made, text.get(), 800);
    HostApplication_AddToolButton(bar, made, kAppendPosition);
    return made;
  };
  const QVToolButton options = button("Test:Options", "Options");
  const QVToolButton hidden = button("Test:Hidden", "Hidden");
  const QVToolButton help = button("Test:Help", "Help");
  // The procedure is asked anew each time, so changing s_enabled is enough to show or hide the
  // button.
  HostApplication_SetToolButtonVisibleProc(hidden, Enabled, nullptr);
  s_enabled = false;
  EXPECT_EQ(host::VisibleLabels(bar), "Options, Help");
  s_enabled = true;
  EXPECT_EQ(host::VisibleLabels(bar), "Options, Hidden, Help");

  const QVMenu menu = HostApplication_NewMenu("Options", "Test:OptionsMenu", nullptr);
  HostApplication_SetToolButtonMenu(options, menu);
  HostShell_SetMenuUpdateProc(menu, Fill, nullptr);
  // The button keeps the menu from here on, so the handle stays valid for the presses and for
  // NamesIn below.
  HostApplication_ReleaseMenu(menu);
  host::PressToolButton(options);
  // Each press runs Fill again. As Fill empties the menu first, the second press leaves one
  // "Filled" and not two.
  host::PressToolButton(options);
  EXPECT_THAT(NamesIn(menu), ElementsAre("Filled"));

  // Static, because the Help button stays on the bar after the test and still holds this address.
  static int step = 5;
  HostApplication_SetToolButtonExecuteProc(help, Count, &step);
  const int before = s_calls;
  host::PressToolButton(help);
  EXPECT_EQ(s_calls, before + 5);
  HostApplication_RemoveToolButton(hidden);
  EXPECT_EQ(HostApplication_GetToolButtonByName(bar, HostKernel_AtomFromString("Test:Hidden")),
            nullptr);
}

std::string s_log;

QSBool InitCommands() { return true; }
void RegisterCommands(QSAtom name) {
  s_log += "register ";
  // Makes the command only if there is none by that name, so that being called again does not
  // register it twice.
  if (!HostApplication_FindCommand(name)) {
    HostApplication_RegisterCommand(HostApplication_NewCommand(name));
  }
}
void Created(QVCommand) { s_log += "created "; }

TEST(Commands, AreRegisteredByTheirHandlerAndKeepTheirCabinets) {
  const QSAtom name = HostKernel_AtomFromString("Test:Command");
  const QVCommandHandlerRec handler{
      .init = InitCommands, .registerCommands = RegisterCommands, .created = Created};
  s_log.clear();
  HostApplication_RegisterCommandHandler(name, &handler);
  // The handler's procedures run within the registration itself: registerCommands first, then
  // created as the new command is registered.
  EXPECT_EQ(s_log, "register created ");
  // A name takes one handler; even the same one again is refused.
  EXPECT_EQ(CatchHostError([&] { HostApplication_RegisterCommandHandler(name, &handler); }),
            kErrorBadParameter);
  EXPECT_EQ(HostApplication_GetCommandHandler(name)->created, Created);

  const QVCommand command = HostApplication_FindCommand(name);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(HostApplication_GetCommandName(command), name);
  EXPECT_EQ(HostApplication_GetCommandDocument(command), nullptr);
  // With false as the last argument a missing cabinet is not made, so this gives null. With true
  // it is made once, and the same one comes back afterwards.
  EXPECT_EQ(HostApplication_GetCommandCabinet(command, "Params", false), nullptr);

  const QSCabinet params = HostApplication_GetCommandCabinet(command, "Params", true);
  HostData_CabinetPutInteger(params, "n", 4);
  EXPECT_EQ(HostApplication_GetCommandCabinet(command, "Params", true), params);
  const QSCabinet mine = HostData_NewCabinet();
  HostData_CabinetPutInteger(mine, "n", 5);
  HostApplication_SetCommandCabinet(command, "Params", mine);
  // The caller still owns its cabinet after the call. The command must go on answering 5 once this
  // one is gone, so it cannot just keep the pointer.
  HostData_DestroyCabinet(mine);
  EXPECT_EQ(HostData_CabinetGetInteger(HostApplication_GetCommandCabinet(command, "Params", false),
                                       "n", 0),
            5);
  // Null takes the cabinet away, rather than leaving an empty one.
  HostApplication_SetCommandCabinet(command, "Params", nullptr);
  EXPECT_EQ(HostApplication_GetCommandCabinet(command, "Params", false), nullptr);
}

TEST(ToolBars, KindsAndFlyOuts) {
  const auto kindOf = [](const char* name) {
    return HostShell_GetToolbarKind(HostApplication_GetToolBarByName(name, ""));
  };
  EXPECT_EQ(kindOf("Main"), ToolBarKind::kToolArea);
  EXPECT_EQ(kindOf("Test:Bar"), ToolBarKind::kToolArea);
  // The properties decide the kind of the bar they name. Without them a named bar is a tool area,
  // as "Test:Bar" is. The handler has no init or created procedure, which registration must
  // accept.
  const QVCommandHandlerRec handler{
      .registerCommands = RegisterCommands, .getProps = [](QVCommand, QSCabinet props) {
        HostData_CabinetPutBool(props, kMessageBarItemKey, true);
        HostData_CabinetPutAtom(props, kMessageBarToolBarKey,
                                HostKernel_AtomFromString("Test:MessageBar"));
      }};
  HostApplication_RegisterCommandHandler(HostKernel_AtomFromString("Test:Status"), &handler);
  EXPECT_EQ(kindOf("Test:MessageBar"), ToolBarKind::kMessageBar);
  EXPECT_FALSE(
      HostShell_IsToolbarShown(HostApplication_GetToolBarByName("Test:MessageBar", ""), nullptr));

  const QVToolBar flyout = HostApplication_NewFlyout();
  EXPECT_EQ(HostShell_GetToolbarKind(flyout), ToolBarKind::kFlyout);
  EXPECT_FALSE(HostShell_IsToolbarShown(flyout, nullptr));
  // Both buttons get the same name and go on no bar, so only their handles tell them apart.
  const auto newButton = [] {
    return HostApplication_NewToolButton(HostKernel_AtomFromString("Test:Zoom"), nullptr, 0, 0);
  };
  const QVToolButton zoom = newButton();
  HostApplication_SetToolButtonFlyout(zoom, flyout);
  EXPECT_EQ(HostApplication_GetToolButtonFlyout(zoom), flyout);
  EXPECT_EQ(HostShell_GetToolbarParentButton(flyout), zoom);
  // One button to a fly-out, so that no chain of fly-outs comes back to where it started.
  const QVToolButton other = newButton();
  EXPECT_NE(CatchHostError([&] { HostApplication_SetToolButtonFlyout(other, flyout); }), kNoError);
  // The host's main bar is no fly-out, so a button cannot take it as one.
  EXPECT_NE(CatchHostError(
                [&] { HostApplication_SetToolButtonFlyout(other, HostApplication_GetToolbar()); }),
            kNoError);
  // Null detaches the fly-out and clears its parent, after which another button may have it.
  HostApplication_SetToolButtonFlyout(zoom, nullptr);
  EXPECT_EQ(HostShell_GetToolbarParentButton(flyout), nullptr);
  HostApplication_SetToolButtonFlyout(other, flyout);
  EXPECT_EQ(HostShell_GetToolbarParentButton(flyout), other);

  std::vector<QVToolBar> visited;
  HostShell_EnumToolbars(
      [](QVToolBar bar, void* data) {
        static_cast<std::vector<QVToolBar>*>(data)->push_back(bar);
        return true;
      },
      &visited);
  EXPECT_EQ(visited.front(), HostApplication_GetToolbar());
  // The main bar comes first and the fly-out, made last, comes at the end, although it has a
  // button and no place of its own.
  EXPECT_EQ(visited.back(), flyout);
}

}  // namespace
