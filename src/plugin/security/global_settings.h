// glob.settings.js, which keeps from run to run where the data of persistent global variables and
// of saved documents came from.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "plugin/scripts/globals_files.h"
#include "plugin/security/origins.h"

// Where the value of a global variable came from.
struct Provenance {
  std::string origin;  // The URL of the document that wrote it last, if any did.
  OriginSet gets;      // That document's sources at the time.
  double time = 0;     // Of the last change, in milliseconds since 1970; 0 when not known.
  // Written last by the user's own code (console, batch, folder-level scripts), not a document's.
  bool byUser = false;
};
// By the variables' names, which are PDF text strings.
using ProvenanceMap = std::map<std::string, Provenance>;

// What a settings file holds.
struct StoredSettings {
  ProvenanceMap variables;
  std::deque<PDDocSecuritySet> documents;  // The newest first.
};

// Reads the file, at the first call only. Then gives a document, once, the sources remembered for
// it. `doc` may be null.
void LoadGlobalSettings(PDDoc doc);

// Why the pair as read is not whole: a file that could not be read, or one that is empty beside
// another that still holds variables. Empty when it is whole. A run keeps such a pair as it is.
std::string DamageOf(const GlobalsRead& read);

// Reads the bytes of a settings file without touching what this run knows; nothing when they fail
// to run. A value that is no object holds empty settings.
std::optional<StoredSettings> ParseGlobalSettings(std::string_view bytes);

// The bytes of the file for these settings.
std::string FormatGlobalSettings(TZContext context, const StoredSettings& stored);

// Takes what the file says about variables. The object `global` defines this.
void UpdateGlobalSecurityInfo(ProvenanceMap stored);
