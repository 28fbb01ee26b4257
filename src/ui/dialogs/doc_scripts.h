// The dialog of a document's own scripts: their names, the one selected, and Add, Edit, Delete.
#pragma once

#include "plugin/scripts/doc_script_procs.h"

// Works through the record's procedures; true when a script was added, changed or deleted.
bool WDGDisplayJSDoc(const JSDocDialogProcs& record);
