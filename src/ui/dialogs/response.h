// Asking the user for one line of text.
#pragma once

#include "foundation/text.h"

struct ResponseRequest {
  QSConstText title = nullptr;
  QSConstText question = nullptr;
  QSConstText defaultAnswer = nullptr;
  QSConstText label = nullptr;  // Stands beside the field.
  bool password = false;
  bool securityNotice = false;  // For a script without privilege, whose title says so too.
};

// Whether the user accepted, in which case `answer` holds the text without white space around it.
bool WDGDisplayResponse(const ResponseRequest& request, CQSText& answer);
