// The global object `app`.
#pragma once

#include "tezra/script.h"

// The private data of a context's global object that holds a reference to its `app`. Native code
// takes it from there, since scripts can replace the property.
inline constexpr char kAppKey[] = "App";

void QTZSysInit(TZContext context);
