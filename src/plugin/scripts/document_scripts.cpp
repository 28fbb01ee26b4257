// Runs the document-level scripts.
#include "plugin/scripts/document_scripts.h"

#include "plugin/scripts/doc_flags.h"

void LoadDocLevelScripts(PDDoc doc, bool force) {
  if (!doc || (!force && DocScriptsAreLoaded(doc))) return;
  DocFlagsMap()[doc].scriptsLoaded = true;
}

void TZDocReInit(PDDoc doc, QSBool onlyOnce) { LoadDocLevelScripts(doc, !onlyOnce); }
