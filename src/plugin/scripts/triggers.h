// Triggers: the places where a PDF object keeps the chain of actions for one event.
//
// A trigger is a key of the owner's "AA" dictionary, or "OpenAction". With `mouseUp` set, the key
// "U" stands for the "A" or "Dest" entry of a link, bookmark or widget.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tezra/host/documents.h"
#include "tezra/owned.h"

// The keys of a document's triggers: will close, will save, did save, will print and did print.
std::array<QSAtom, 5> DocActionsFillMapNoDocOpen();
// The same after "OpenAction".
std::array<QSAtom, 6> DocActionsFillMap();

// The first action of a trigger; the null action when there is none or it cannot be read.
PDAction TZGetTriggerAction(CosObj owner, QSAtom key, bool mouseUp);
// The same for a trigger of the document's catalog.
PDAction TZPDDocGetAction(PDDoc doc, QSAtom key);
// The null action removes the trigger. Host errors pass to the caller's frame.
void TZSetTriggerAction(CosObj owner, QSAtom key, PDAction action, bool mouseUp);

// Answers whether to go on.
using TZActionEnumProc = bool (*)(PDAction action, void* data);

// Visits an action and all that follow it, each once, in the order in which they are performed.
// False when the procedure stopped the walk. Host errors pass to the caller's frame.
bool TZPDActionEnum(PDAction action, TZActionEnumProc visit, void* data);

// The actions of one trigger as a flat list. Nothing reaches the document until it is written.
struct TZQVTriggerRec {
  QSAtom key;
  std::string name;  // For the user.
  std::vector<PDAction> actions;
  bool changed = false;
};
using TZQVTrigger = TZQVTriggerRec*;

// A new record, without actions when the trigger cannot be read. One with actions starts as
// changed.
TZQVTrigger TZQVTriggerAcquire(CosObj owner, QSAtom key, const char* name, bool mouseUp);
void TZQVTriggerRelease(TZQVTrigger trigger);
using OwnedTrigger = Owned<TZQVTrigger, TZQVTriggerRelease>;

const char* TZQVTriggerGetName(const TZQVTriggerRec* trigger);
uint16_t TZQVTriggerGetNumActions(const TZQVTriggerRec* trigger);
// The null action beyond the end.
PDAction TZQVTriggerGetAction(const TZQVTriggerRec* trigger, uint16_t index);

inline constexpr uint16_t kAfterLastAction = 0xFFFF;

// Beyond the end, both append. Adding fails for an action that is in the list, and for a full list.
void TZQVTriggerSetAction(TZQVTrigger trigger, uint16_t index, PDAction action);
bool TZQVTriggerAddAction(TZQVTrigger trigger, uint16_t position, PDAction action);
// Does nothing beyond the end.
void TZQVTriggerDeleteAction(TZQVTrigger trigger, uint16_t index);

// Stores a changed list in the owner as a chain; an empty one removes the trigger. False on
// failure.
[[nodiscard]] bool TZQVTriggerWrite(CosObj owner, const TZQVTriggerRec* trigger, bool mouseUp);
