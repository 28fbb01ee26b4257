// What running and loading scripts needs of the layers above, which define these.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tezra/script.h"

struct JSDocDialogProcs;

// Shows an uncaught error, set apart from what scripts print.
void PrintErrorToJSConsole(std::string_view message);

// How many variables the lines of glob.js have assigned so far.
size_t RestoredGlobalVariableCount();

// The document's script object. Without `create`, null unless it has one already. No reference is
// taken.
TZObject QTZDocObjNew(PDDoc doc, bool create);

// Holds one reference to each such object, from its making until the document closes.
const std::map<PDDoc, TZObject>& DocObjectMap();

// Lets the user edit a UTF-8 or marked text, checking its syntax when asked; stores a new
// host-allocated UTF-8 copy of the result, empty for none, and answers whether it was accepted.
QSBool TZEditJavaScript(const char* text, char** edited, QSBool validate);

// Shows the sites that a document took data from, beside the address that it now asks for.
void ShowEntryList(PDDoc document, const std::vector<std::string>& sites,
                   const std::string& address);

// The dialog of a document's own scripts, working through the record's procedures; true when a
// script was added, changed or deleted.
bool WDGDisplayJSDoc(const JSDocDialogProcs& record);
