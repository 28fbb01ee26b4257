// The action that stands for none.
#pragma once

#include "tezra/host/documents.h"
#include "tezra/host/objects.h"

inline PDAction PIPDActionNewNull() { return HostObjects_NewNull(); }
