// Index objects, which stand for one search index file each, and the jobs that build them.
#pragma once

#include "tezra/host/search.h"
#include "tezra/script.h"

// A new object for the index file, which holds a copy of its path; null when none can be made.
TZObject QTZIndexNewObj(TZContext context, const IndexRef& reference);

// A new object for a job of the indexer, which holds its own reference to it.
TZObject QTZCatalogJobNewObj(TZContext context, CatalogJob job);

// Fetches the search and indexer tables that are still missing.
void FetchSearchTables();
bool HasIndexer();
