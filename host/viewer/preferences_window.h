// The preferences window, whose pages plug-ins register.
#pragma once

namespace host {

// The procedure of the Edit menu's item: shows the pages, and saves them when the user confirms.
void ShowPreferences(void* clientData);

}  // namespace host
