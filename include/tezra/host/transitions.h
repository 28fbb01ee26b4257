// The viewer's page transition styles. Each style has a handler, which offers one or more named
// transitions ("items", numbered from 0) and writes a page's transition dictionary for them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tezra/types.h"

// Owned by the host, and valid for as long as that runs. A procedure may be null, and `size` is
// that of the record, so that later procedures can be added; a raise from any of them means that
// it has no answer.
struct TransitionHandler {
  size_t size;
  // The style, the transition dictionary's "S" entry.
  QSAtom (*GetTypeName)(const TransitionHandler* handler);
  // The item's name for the user, cut to the buffer. False after the last item.
  bool (*GetItemUIName)(const TransitionHandler* handler, int32_t item, char* buffer, size_t size);
  // Takes out of the dictionary what another style may have written there.
  void (*InitDict)(const TransitionHandler* handler, CosObj transition);
  // Writes the entries of the named item into the dictionary, which has its style already.
  void (*CompleteDict)(const TransitionHandler* handler, const char* name, CosObj transition);
  // The name of the item that the dictionary describes.
  QSAtom (*GetNameForDict)(const TransitionHandler* handler, CosObj transition);
  // The null atom after the last item.
  QSAtom (*GetItemName)(const TransitionHandler* handler, int32_t item);
  // Empty for an item that is no direction of the item before it.
  void (*GetItemDirectionUIName)(const TransitionHandler* handler, int32_t item, QSText text);
};

// Answers whether to go on.
using TransitionHandlerEnumProc = bool (*)(const TransitionHandler* handler, void* clientData);
