// Performing the actions that a window owes to its document and pages.
#pragma once

#include "tezra/types.h"

namespace host {

enum class PageEvent { kOpen, kClose };

// Performs the catalog's open action, or goes to the destination that stands in its place.
void PerformOpenAction(QVDoc window);

// Does nothing for a page that has no such action or has been deleted.
void PerformPageAction(QVDoc window, PDPage page, PageEvent event);

}  // namespace host
