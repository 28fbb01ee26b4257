// The script object of each open document, which is also the scope of its scripts.
#pragma once

#include <map>

#include "plugin/scripts/upcalls.h"
#include "runtime/upcalls.h"

// Holds one reference to each object, from its making until the document closes.
const std::map<PDDoc, TZObject>& DocObjectMap();

// Makes the document's object dead, announces that to the clients of class "Doc", and forgets it.
void EndDocObject(PDDoc doc);

// Forgets all objects without touching them, once the engine has ended.
void ForgetDocObjects();
