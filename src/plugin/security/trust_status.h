// The message bar of a document whose scripts are held back, and the ways to let them run.
#pragma once

#include "foundation/path_name.h"
#include "tezra/host/application.h"

class CJavaScriptTrustStatusModule {
 public:
  // Makes the command "JavaScriptTrustStatus", its message bar and the bar's buttons, once.
  static void Init();

  // The procedures of the items of the Options menu, for a document's window.
  static void EnableJSOnceForDoc(void* data);
  static void EnableJSAlwaysForDoc(void* data);

 private:
  static inline CJavaScriptTrustStatusModule* fSelf = nullptr;

  QVToolBar toolBar_ = nullptr;
  QVCommandHandlerRec* handler_ = nullptr;
};

// The text under which a document's location is trusted, once or always: the display form of a
// local path, the URL of a browser's; empty without a path.
CQSText JSTrustGetPathTextForTrustedLocations(const CQSPathName& path);

// Removes every item of a menu, emptying their submenus first.
void QVClearMenu(QVMenu menu);
