// Offers TZHFT, the table of tezra/tzhft.h, to the host and to other plug-ins.
#pragma once

#include "tezra/types.h"

// The export step of the handshake. The table itself is made on the first request for it.
QSBool PITezraExportHFTs();
