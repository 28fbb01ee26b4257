// The tables that this host serves.
#pragma once

namespace host {

// Enters them all into the directory of tables.
void OfferOwnTables();

}  // namespace host
