// The bytes of the PDF objects that can hold text.
#pragma once

#include <string>

#include "tezra/host/objects.h"

// Those of a string, a name or a decoded stream; any other object has none.
std::string TextBytesOf(CosObj object);
