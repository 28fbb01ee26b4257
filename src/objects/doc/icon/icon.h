// The class "Icon", which stands for a form XObject of a document that annotations can show.
#pragma once

#include <string>

#include "tezra/host/documents.h"
#include "tezra/host/objects.h"
#include "tezra/script.h"

// What the construct procedure of class "Icon" is given.
struct IconConstructRec {
  PDDoc doc;
  CosObj icon;  // A stream.
  std::u16string name;
};

// The stream of an Icon object; the null object for any other object and for a dead one.
CosObj IconObjectOf(TZObject object);

// Registers the class and ends its objects with their documents.
void QTZIconInit();
