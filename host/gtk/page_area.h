// The page that the front window shows, drawn by poppler, with what scripts drew on the view.
#pragma once

#include <gtk/gtk.h>

namespace host {

// A widget, to be put in a scrolled window, that keeps showing the front window's current page:
// drawn again when the document, the page or the zoom changes.
GtkWidget* NewPageArea();

}  // namespace host
