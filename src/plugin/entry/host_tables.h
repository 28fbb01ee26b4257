// Fetching the host's function tables.
#pragma once

#include "tezra/types.h"

// Fetches a table of at least that version. The outs are null and 0 when the host has none.
bool GetRequestedHFT(const char* name, uint32_t minimumVersion, uint32_t* version, HFT* table);

// Fetches, through the kernel table, the tables that the plug-in cannot be loaded without.
bool AcquireRequiredHFTs();

// Fetches the tables of other plug-ins and the host's inner ones; false when a required one is
// missing.
bool ImportSiblingHFTs();
