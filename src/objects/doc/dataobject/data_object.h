// The class "Data", which stands for a file embedded in a document.
#pragma once

#include <string>

#include "tezra/host/documents.h"
#include "tezra/script.h"

// The object of the document's entry of that name, made once and found again.
TZObject DataObjectFor(TZContext context, PDDoc doc, const std::u16string& name);

// Ends its objects with their documents.
void QTZDataObjectInit();
