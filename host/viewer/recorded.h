// Requests that this viewer notes but never carries out: mail, the browser, colour settings.
#pragma once

#include <string_view>

namespace host {

// One line on standard error: "Request to ", the request, and that it was not carried out.
void Record(std::string_view request);

}  // namespace host
