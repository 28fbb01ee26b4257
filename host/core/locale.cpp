// The host's locale: English, UTF-8 throughout, laid out from left to right.
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/host/shell.h"

namespace host {

HostEncoding HostApplication_GetLanguageEncoding() { return HostEncoding::kUtf8; }

HostEncoding HostDocument_GetHostEncoding() { return HostEncoding::kUtf8; }

const char* HostApplication_GetLanguage() { return "ENU"; }

bool HostShell_IsUIMirrored() { return false; }

}  // namespace host
