// The layers of content that is copied from one document into another.
#pragma once

#include "pdf/document.h"

namespace host {

// Gives the document the optional content groups of `source` that `original` uses, once it has
// been copied into the document: each group's copy joins the document's default configuration
// with the state that it has by default in the source, locked where it is locked there, and in the
// order of the source's list of layers. Readers that draw the copy then show what the source shows.
void CarryLayers(PDDoc doc, PDDoc source, const QPDFObjectHandle& original);

}  // namespace host
