// Alerts and questions shown as windows, when there is a display.
#pragma once

#include "viewer/alerts.h"

namespace host {

int32_t PresentAlertInWindow(Alert& alert);
std::optional<std::string> AskForTextInWindow(const TextQuestion& question);

}  // namespace host
