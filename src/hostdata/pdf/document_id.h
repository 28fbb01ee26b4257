// A document's identifier as text.
#pragma once

#include <string>

#include "tezra/host/documents.h"

// In upper-case hexadecimal; empty for a document that has none.
std::string GetEncodedID(PDDoc doc, PDDocIdElement element);
