// Page transitions: the catalogue of those that the viewer offers, and a page's own transition as
// its dictionary stores it.
#pragma once

#include "tezra/host/application.h"
#include "tezra/host/documents.h"
#include "tezra/types.h"

// A page's "Dur" and "Hid", and the entries of its "Trans" dictionary. Durations are in seconds.
struct TransitionData {
  QSFixed pageDuration;  // -1 for none: the page stays until the user moves on.
  bool hidden;
  QSFixed transitionDuration;
  QSAtom style;
  int32_t direction;  // -1 for none.
  QSAtom dimension;   // The null atom for none, as for motion.
  QSAtom motion;
  QSAtom name;  // The viewer's name for the transition.
};

// Shown for at most the user's time, brought in by replacing the page before it in a second.
void TransitionDataInit(TransitionData& data);

// The catalogue numbers the transitions of all handlers in the order in which the viewer gives
// them. It is asked again each time, so that handlers added or taken away show at once. A
// transition with directions is followed by them.
int32_t QVAppGetNumTransitions();
// The null atom for a number that names none.
QSAtom QVAppGetNthTransitionName(int32_t index);
const TransitionHandler* QVAppGetNthTransitionHandler(int32_t index);
// False for a number that names none; the name is cut to the buffer.
bool QVAppGetNthTransitionUIName(int32_t index, char* buffer, size_t size);
const TransitionHandler* QVAppGetTransHandlerFromName(QSAtom name);
bool QVAppTransitionNameIsValid(QSAtom name);
// The text is empty for a transition that is no direction of one before it.
bool QVAppGetNthTransItemDirectionUIName(int32_t index, QSText text);
int32_t QVAppGetNthTransDirectionCount(int32_t index);

// False when a host error ended the reading, with what was read before.
bool QFPDPageGetTransition(PDPage page, TransitionData& data);
// The name must be one of the catalogue. Host errors pass on.
void QFPDPageSetTransition(PDPage page, const TransitionData& data);
