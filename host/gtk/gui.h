// The application's windows, when it has a display.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Opens the display; raises when there is none. Until then nothing touches one.
void StartGui();
bool GuiEnabled();

// Shows the main window, over which what opens next is shown, and then its menus, once the
// plug-ins have added theirs.
void ShowMainWindow();
void ShowMenubar();

// Runs the main window until the user closes it, once each edited document is saved or given up;
// the front one is not asked about when it is `frontIsSaved` after.
void RunMainWindow(bool frontIsSaved);

// The main window (a GtkWindow) that dialogs open over, null without widgets.
void* MainWindow();

// A label whose mnemonic is marked with '&', as GTK marks it (with '_').
std::string GtkMnemonic(std::string_view label);

}  // namespace host
