// The hidden parent window, and the X11 handles of GTK widgets.
#pragma once

using GtkWidget = struct _GtkWidget;

// Makes the hidden window once and returns it; null while GTK has no display, which is not opened.
GtkWidget* mdInitUtils();

// Null until mdInitUtils has made it.
GtkWidget* HiddenParentWindow();

// These realise the widget first. Of a layout they take the window that it draws in. The types are
// Xlib's Display*, Window and Screen*, whose header defines too many macros to be included here.
struct _XDisplay* gtk_widget_get_xdisplay(GtkWidget* widget);
unsigned long gtk_widget_get_xwindow(GtkWidget* widget);
void* gtk_widget_get_xscreen(GtkWidget* widget);
