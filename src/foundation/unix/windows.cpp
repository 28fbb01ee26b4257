// What the platform layer needs of GTK and X11.
#include "foundation/unix/windows.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdlib>

namespace {

GtkWidget* s_parent = nullptr;

GdkWindow* DrawingWindow(GtkWidget* widget) {
  gtk_widget_realize(widget);
  return GTK_IS_LAYOUT(widget) ? gtk_layout_get_bin_window(GTK_LAYOUT(widget))
                               : gtk_widget_get_window(widget);
}

}  // namespace

GtkWidget* mdInitUtils() {
  if (s_parent || !gdk_display_get_default()) return s_parent;
  s_parent = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_position(GTK_WINDOW(s_parent), GTK_WIN_POS_CENTER);
  gtk_window_set_default_size(GTK_WINDOW(s_parent), 1, 1);
  GdkWindow* window = DrawingWindow(s_parent);
  if (!std::getenv("QORV_PLUGIN_PARENTLESS_ROOT")) {
    gdk_window_set_decorations(window, GdkWMDecoration{});
  }
  return s_parent;
}

GtkWidget* HiddenParentWindow() { return s_parent; }

Display* gtk_widget_get_xdisplay(GtkWidget* widget) {
  return GDK_WINDOW_XDISPLAY(DrawingWindow(widget));
}

Window gtk_widget_get_xwindow(GtkWidget* widget) { return GDK_WINDOW_XID(DrawingWindow(widget)); }

void* gtk_widget_get_xscreen(GtkWidget* widget) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(gtk_widget_get_xdisplay(widget), gtk_widget_get_xwindow(widget),
                       &attributes);
  return attributes.screen;
}
