// The directory of function tables, the host's own and those that plug-ins serve.
#pragma once

#include <string>
#include <string_view>

#include "tezra/types.h"

namespace host {

enum class TableAccess { kPublic, kAuxiliaryOnly };

// Serves a table, which must outlive the offer, for every request up to that version.
void OfferTable(std::string_view name, uint32_t version, HFT table,
                TableAccess access = TableAccess::kPublic);

// Stops serving a table. Whoever fetched it before keeps it.
void WithdrawTable(std::string_view name);

// Forgets the tables that plug-ins serve, once these are unloaded.
void WithdrawPluginTables();

// The name in the last request that went unanswered: the likely cause of a refused load.
const std::string& LastMissingTable();

}  // namespace host
