// The byte-code cache, which holds the application's scripts compiled as one and stands in for
// them.
#pragma once

#include "plugin/scripts/script_folders.h"
#include "tezra/script.h"

// Runs the cache under the event App/Init, and marks the files of the listing that it was made from
// as loaded. A cache that is missing, damaged, from another build of the engine or older than one
// of those files is told on the console and skipped, so that the files run instead.
void LoadByteCodeCache(ScriptListing& listing, TZContext context);

// Writes the cache of the files that are not marked as loaded into the application's JavaScript
// folder. A failure is told on the console.
bool WriteByteCodeCache(const ScriptListing& listing, TZContext context);
