// The class "OCG", which stands for an optional content group of a document.
#pragma once

#include "tezra/host/documents.h"
#include "tezra/script.h"

// A new object for the group, whatever objects it has already.
TZObject NewOCGObject(TZContext context, PDOCG group);

// The group of an OCG object; null for any other object, a dead one or one whose group has gone.
PDOCG GroupOfObject(TZObject object);

// Registers the class, and ends its objects and scripts with their groups and documents.
void QTZOptContInit();
