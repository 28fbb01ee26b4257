// The one table behind every `global` object.
#pragma once

#include <map>
#include <set>
#include <string>

#include "plugin/security/global_settings.h"

// The value and the callbacks are lasting references. DeleteGlobalVariable releases them; a
// destructor could run after the engine has ended.
struct subScription {
  std::map<PDDoc, TZObject> callbacks;
  Provenance provenance;
  TZVal value = nullptr;
  bool written = false;  // One that was only subscribed to belongs to no one yet.
  bool persistent = false;
  bool restored = false;  // By glob.js, so that the stored provenance is its own.
  bool changed = false;  // By this run, whose state of it then outweighs an older one in the files.
};

// By name, as a PDF text string. Any script that runs may add or delete entries.
inline std::map<std::string, subScription> s_GlobalVariables;
// The names that scripts of this run deleted or made transient: the files lose them, whatever other
// runs wrote meanwhile.
inline std::set<std::string> s_droppedGlobals;

// Null when there is none.
subScription* FindGlobalVariable(const std::string& name);
subScription& EnsureGlobalVariable(TZContext context, const std::string& name);
void DeleteGlobalVariable(const std::string& name);
// Notes that this run has changed the variable now.
void MarkGlobalChanged(subScription& variable);

// Makes a variable that glob.js has assigned persistent again, and gives it its stored provenance,
// whether that has been read by now or is read later.
void RestoreGlobalVariable(const std::string& name);
