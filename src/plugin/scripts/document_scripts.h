// A document's own scripts, which run once when it is first shown.
#pragma once

#include "foundation/text.h"
#include "tezra/host/documents.h"
#include "tezra/script.h"

// The permission handler for documents that require JavaScript and may not run it.
inline constexpr char kPermHandlerName[] = "TezraPDPermHandler";

// Whether the document has a name tree of scripts. `tree`, which may be null, is set either way.
bool PDDocGetJSTree(PDDoc doc, PDNameTree* tree);

// Runs the scripts of the document's name tree; unless forced, only if they have not run yet. One
// that fails stops no other. While the private context is being made they are held back, and run
// once what it shares is frozen.
void LoadDocLevelScripts(PDDoc doc, bool force);
// A closed document's held scripts never run.
void ForgetHeldDocument(PDDoc doc);
void TZDocReInit(PDDoc doc, QSBool onlyOnce);
// Runs them if they have not run yet, and answers whether the document is still open afterwards.
[[nodiscard]] bool EnsureDocLevelScripts(PDDoc doc);
// Runs those of every document that has a script object and has not run them yet.
void QTZDocReInitAll();

// Runs one script under the event Doc/Open. False when it fails or cannot be read; an action
// without a script succeeds.
bool TZExecDocLevelScript(TZContext context, TZObject docObject, const CQSText& name,
                          PDAction action, PDDoc doc);
