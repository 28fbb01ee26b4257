// The records of document windows and of the actions that they perform.
#pragma once

#include "tezra/host/documents.h"
#include "tezra/script.h"

struct QVDocOpenParams {
  size_t size = sizeof(QVDocOpenParams);
  bool visible = true;
};

// A place to show: a destination that the document names, or else a point of a page, given as
// the upper left corner of `rect` in user space.
struct QVDestination {
  size_t size = sizeof(QVDestination);
  const char* name = nullptr;
  size_t nameSize = 0;
  int32_t page = 0;
  QSFixedRect rect{};
};

// Answers whether to go on.
using QVDocEnumProc = bool (*)(QVDoc window, void* clientData);

// Answers whether it has decided the request, in which case `mayClose` holds the decision.
using QVDocCloseRequestProc = bool (*)(QVDoc window, bool* mayClose);

using QVActionHandler = struct _t_QVActionHandler*;

// The procedures of one type of action. Either may be null.
struct QVActionHandlerProcs {
  size_t size = sizeof(QVActionHandlerProcs);
  // Performs this action alone, without those that follow it. The context may be null.
  void (*perform)(void* clientData, const PDAction* action, QVDoc window,
                  const QVActionContext* context) = nullptr;
  // Lets the user edit the actions together, and answers whether the edit was accepted.
  QSBool (*edit)(void* clientData, QVDoc window, const PDAction* actions, size_t count) = nullptr;
};
