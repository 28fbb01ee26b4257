// The URLs of a document, and those relative to it.
#pragma once

#include <string>
#include <string_view>

#include "tezra/types.h"

// The base URI in the document's catalog as it is stored: a URL's bytes, or marked text. Empty when
// there is none or it cannot be read.
std::string QFPDDocGetBaseURI(PDDoc doc);
void SetBaseURI(PDDoc doc, std::string_view url);

// Empty for a document without a file.
std::string FileUrlOf(PDDoc doc);

// Resolves a URL against the base URI, else the address that the document was captured from, else
// its file. It comes back unchanged when there is no base or the host cannot resolve it.
std::string ComputeAbsoluteURL(PDDoc doc, const std::string& url);
