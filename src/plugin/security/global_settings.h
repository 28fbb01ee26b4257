// glob.settings.js, which keeps from run to run where the data of persistent global variables and
// of saved documents came from.
#pragma once

#include <map>
#include <string>

#include "plugin/security/origins.h"

// Where the value of a global variable came from.
struct Provenance {
  std::string origin;  // The URL of the document that wrote it last, if any did.
  OriginSet gets;      // That document's sources at the time.
};
// By the variables' names, which are PDF text strings.
using ProvenanceMap = std::map<std::string, Provenance>;

// Reads the file, at the first call only. Then gives a document, once, the sources remembered for
// it. `doc` may be null.
void LoadGlobalSettings(PDDoc doc);

// The bytes of the file for these variables and for gPDDSDeque.
std::string FormatGlobalSettings(TZContext context, const ProvenanceMap& variables);

// Takes what the file says about variables. The object `global` defines this.
void UpdateGlobalSecurityInfo(ProvenanceMap stored);
