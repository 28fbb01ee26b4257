// A document's own scripts, which run once when it is first shown.
#pragma once

#include "tezra/script.h"

// Runs the scripts of the document's name tree; unless forced, only if they have not run yet.
void LoadDocLevelScripts(PDDoc doc, bool force);
void TZDocReInit(PDDoc doc, QSBool onlyOnce);
