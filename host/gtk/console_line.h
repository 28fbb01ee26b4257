// The line under the page in which a person types console input.
#pragma once

#include <gtk/gtk.h>

namespace host {

// What is entered runs as console input in the front document; its value, or its error, goes to
// the console window and shows under the line.
GtkWidget* NewConsoleLine();

}  // namespace host
