// The byte-code cache, which holds the application's scripts compiled one by one and stands in for
// them while the folder holds exactly those files, as they were.
#pragma once

#include "plugin/scripts/script_folders.h"
#include "tezra/script.h"

// Runs each script of the cache under the event App/Init, as its file would run, and marks the
// files of the listing as loaded. A cache that is missing, damaged, from another build of the
// engine, or made from other files than those not yet loaded, is told on the console and skipped,
// so that the files run instead.
void LoadByteCodeCache(ScriptListing& listing, TZContext context);

// Writes the cache of the files that are not marked as loaded into the application's JavaScript
// folder. A failure is told on the console.
bool WriteByteCodeCache(const ScriptListing& listing, TZContext context);
