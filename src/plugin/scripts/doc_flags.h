// What the script layer remembers about each open document.
//
// A document gets its record when its scripts are loaded or its requirements are read. Until then a
// getter answers the default and a setter changes nothing. Setters answer the previous value.
#pragma once

#include <map>

#include "tezra/types.h"

struct DocFlags {
  bool requiresJavaScript = false;
  bool enabledForDocument = false;
  bool scriptsEnabled = true;
  bool blackListed = false;
  bool trustedForDisabledJS = false;
  bool closing = false;
  bool closingCancelled = false;
  bool javaScriptDisabled = false;
  bool showEnableJavaScript = true;
  bool scriptsLoaded = false;
  int32_t referenceCount = 0;  // How often scripts have opened it and must still close it.
};

// For those who make, walk and erase the records.
std::map<PDDoc, DocFlags>& DocFlagsMap();

bool DocScriptsAreLoaded(PDDoc doc);

bool TZDocScriptsEnabled(PDDoc doc);
// While they are disabled, the document's object counts as dead.
QSBool TZSetDocScriptsEnabled(PDDoc doc, QSBool enabled);

bool TZDocScriptsBlackListed(PDDoc doc);
// Sets "JavaScript disabled" along with it.
bool TZSetDocScriptsBlackListed(PDDoc doc, bool blackListed);

bool TZJavaScriptDisabledForDoc(PDDoc doc);
bool TZSetJavaScriptDisabledForDoc(PDDoc doc, bool disabled);

bool TZDocScriptsTrustedForDisabledJS(PDDoc doc);
bool TZSetDocScriptsTrustedForDisabledJS(PDDoc doc, bool trusted);

bool TZDocClosing(PDDoc doc);
bool TZSetDocClosing(PDDoc doc, bool closing);

bool TZDocClosingCancelled(PDDoc doc);
bool TZSetDocClosingCancelled(PDDoc doc, bool cancelled);

bool TZDocGetShowEnableJavaScript(PDDoc doc);
bool TZDocSetShowEnableJavaScript(PDDoc doc, bool show);

int32_t QTZGetPDDocRefCount(PDDoc doc);
void QTZAddPDDocRefCount(PDDoc doc, int32_t delta);
