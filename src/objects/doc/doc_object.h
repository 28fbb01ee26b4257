// The script object of each open document, which is also the scope of its scripts.
#pragma once

#include "plugin/scripts/upcalls.h"
#include "runtime/upcalls.h"

// Makes the document's object dead, announces that to the clients of class "Doc", and forgets it.
void EndDocObject(PDDoc doc);

// Forgets all objects without touching them, once the engine has ended.
void ForgetDocObjects();

// Whether the code that runs may be handed the document's object: the document has disclosed
// itself, or the code has the user's rights.
bool MaySee(TZObject docObject);

// Whether the code that runs may close the document: its own, or one that it may see.
bool MayClose(PDDoc doc);
