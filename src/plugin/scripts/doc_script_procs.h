// What the document-scripts dialog does to the scripts of a document's JavaScript name tree, and
// the script tools that no menu shows but that can be called.
#pragma once

#include <string>

#include "tezra/host/application.h"
#include "tezra/host/documents.h"

struct JSDocDialogProcs;

// Called with each script's name in UTF-8; false stops the walk.
using DocScriptKeyProc = bool (*)(const char* name, void* data);

// The record that the document-scripts dialog works through. Names are UTF-8.
struct JSDocDialogProcs {
  bool (*enumerate)(const JSDocDialogProcs& record, DocScriptKeyProc visit, void* data);
  bool (*add)(const JSDocDialogProcs& record, const char* name);
  bool (*edit)(const JSDocDialogProcs& record, const char* name);
  bool (*remove)(const JSDocDialogProcs& record, const char* name);
  bool (*editIfAsked)(const JSDocDialogProcs& record, const char* name, bool asked);
  PDDoc document;
};

bool EnumDocScriptNames(const JSDocDialogProcs& record, DocScriptKeyProc visit, void* data);
// Opens the editor on a new function of that name and stores the script unless it stayed the
// template. True when one was added.
bool AddDocScript(const JSDocDialogProcs& record, const char* name);
// True when a changed script was written back.
bool EditDocScript(const JSDocDialogProcs& record, const char* name);
bool DeleteDocScript(const JSDocDialogProcs& record, const char* name);
bool EditDocScriptIfAsked(const JSDocDialogProcs& record, const char* name, bool asked);
// The text of the named script, empty when there is none.
std::string DocScriptText(PDDoc document, const char* name);
// The record for the document, with the procedures above.
JSDocDialogProcs DocScriptProcs(PDDoc document);

// The dialog of the active document's scripts, when it may edit them; the document-level scripts
// run again when the dialog changed any.
void ShowDocScriptsDialogProc(void* clientData);
// Without a debugger: never on, and showing it does nothing.
bool DebuggerOnProc(void* clientData);
void ShowDebuggerProc(void* clientData);
