// The host's ways of writing a document in a format other than PDF.
#pragma once

#include <cstddef>

// Owned by the host, and valid for as long as that runs.
struct QVConversionHandler {
  const char* id;
  const char* const* extensions;  // Those of the files that it writes, without their dots.
  size_t extensionCount;
};

// Answers whether to go on.
using QVConversionEnumProc = bool (*)(const QVConversionHandler* handler, void* clientData);
