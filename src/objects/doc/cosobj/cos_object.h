// The class "CosObj", a script handle on one PDF object of a document.
#pragma once

#include "tezra/host/objects.h"
#include "tezra/script.h"

// The object that a CosObj object stands for; the null object for any other object and once its
// document has closed.
CosObj CosObjOf(TZObject object);

// Registers the class and ends its objects with their documents.
void QTZCosObjInit();
