// The command bar: a label, a field and a go button, in which the user types an address to open or
// a script to run in the front document. No menu offers it.
#pragma once

#include "ui/views/qv_views.h"

namespace JSCommandBar {

inline constexpr char kToolBarName[] = "Tezra:JSCommandBar";
inline constexpr char kButtonName[] = "Tezra:JSCommandBarBtn";

// Builds the bar's views inside the parent, and answers the outermost.
QVView BtnCreateProc(QVView parent, void* clientData);
// A click on the label switches between address and script, when addresses can be opened.
void STExeProc(CQVStaticTextView& label, void* clientData);
// The go button executes the field's text.
void QVPBViewExecuteProc(QVView button, void* clientData);
// Opens a web address or runs a script with the front document as its scope.
void CBViewExecuteProc(QVView field, QSConstText text, void* clientData);

// Destroys the bar's views, as the plug-in unloads.
void DestroyViews();

}  // namespace JSCommandBar

// Makes the command bar once and shows it over the front window; answers the tool bar's name.
const char* ShowCommandBarProc();
