// The message bar above the page, as the front window's commands ask for it.
#pragma once

#include <gtk/gtk.h>

namespace host {

// A row that shows the front window's message bar with its buttons, and hides when it has none.
GtkWidget* NewMessageBarRow();

}  // namespace host
