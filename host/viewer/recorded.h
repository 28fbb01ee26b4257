// Requests that this viewer notes but never carries out: mail, the browser, colour settings.
#pragma once

#include <string_view>

namespace host {

// One line on standard error: the request, as "open ..." or "send mail ...", with its first
// letter raised, and " (recorded, not carried out)".
void Record(std::string_view request);

}  // namespace host
