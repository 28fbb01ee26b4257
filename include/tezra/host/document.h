// HostDocument: documents, pages, actions, name trees and what else a document holds.
#pragma once

#include "tezra/host/documents.h"
#include "tezra/host/encodings.h"
#include "tezra/host/objects.h"
#include "tezra/host/permissions.h"
#include "tezra/host/table.h"
#include "tezra/host/watermarks.h"

#define TEZRA_TABLE HostDocument
#define TEZRA_OPERATIONS "tezra/host/document.def"
#include "tezra/host/table.inc"
