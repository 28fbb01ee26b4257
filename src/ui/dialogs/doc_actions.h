// The dialog of the scripts of a document's five triggers, with Edit, Edit All and OK.
#pragma once

// The menu procedure: opens the dialog on the active document when its scripts may be edited.
void WDGDisplayDocActions(void* clientData);

// Puts the menu item "Tezra:DocActions" into the host's group of advanced script tools.
void InstallDocActionsMenuItem();

// The menu procedure of editing every script of the active document as one text.
void EditAllActiveDocScriptsProc(void* clientData);
