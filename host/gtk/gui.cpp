// The main window: the menu bar, the message bar, the front document's page, the console line and
// a status line.
#include "gtk/gui.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <string>

#include "core/error.h"
#include "core/interrupts.h"
#include "core/report.h"
#include "gtk/alert_windows.h"
#include "gtk/console_line.h"
#include "gtk/file_choosers.h"
#include "gtk/message_bar_row.h"
#include "gtk/page_area.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "viewer/idle.h"
#include "viewer/menus.h"
#include "viewer/native_window.h"
#include "viewer/window.h"

namespace host {
namespace {

bool s_gui = false;
bool s_frontIsSaved = false;
GtkWidget* s_window = nullptr;
GtkWidget* s_page = nullptr;  // The scrolled place of the page.
GtkWidget* s_status = nullptr;

void Execute(GtkMenuItem*, gpointer item) {
  TryAndReport([&] { HostApplication_ExecuteMenuItem(static_cast<QVMenuItem>(item)); });
}

void Fill(GtkWidget* shell, QVMenu menu);

// A menu is built anew each time it opens, so that it shows what plug-ins have added since.
void Refill(GtkMenuItem* parent, gpointer menu) {
  GtkWidget* shell = gtk_menu_item_get_submenu(parent);
  TryAndReport([&] {
    PrepareMenu(static_cast<QVMenu>(menu));
    Fill(shell, static_cast<QVMenu>(menu));
  });
}

// The keys shown beside the viewer's items. The main window's key handler does what they say,
// before the menus would see them: Page Up and Page Down scroll the page first.
struct Shortcut {
  std::string_view item;
  guint key;
  GdkModifierType modifiers;
};
constexpr Shortcut kShortcuts[] = {
    {"Open", GDK_o, GDK_CONTROL_MASK},
    {"FirstPage", GDK_Home, GdkModifierType(0)},
    {"PrevPage", GDK_Page_Up, GdkModifierType(0)},
    {"NextPage", GDK_Page_Down, GdkModifierType(0)},
    {"LastPage", GDK_End, GdkModifierType(0)},
};
GtkAccelGroup* s_shortcuts = nullptr;

void ShowShortcut(GtkWidget* widget, QVMenuItem item) {
  const auto found = std::ranges::find(kShortcuts, item->name, &Shortcut::item);
  if (found == std::end(kShortcuts) || !s_shortcuts) return;
  gtk_widget_add_accelerator(widget, "activate", s_shortcuts, found->key, found->modifiers,
                             GTK_ACCEL_VISIBLE);
}

void Fill(GtkWidget* shell, QVMenu menu) {
  gtk_container_foreach(
      GTK_CONTAINER(shell), [](GtkWidget* child, gpointer) { gtk_widget_destroy(child); }, nullptr);
  for (const QVMenuItem item : menu->items) {
    GtkWidget* widget = item->title == "-"
                            ? gtk_separator_menu_item_new()
                            : gtk_menu_item_new_with_mnemonic(GtkMnemonic(item->title).c_str());
    if (item->submenu) {
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), gtk_menu_new());
      g_signal_connect(widget, "select", G_CALLBACK(Refill), item->submenu);
    } else if (item->title != "-") {
      gtk_widget_set_sensitive(widget, IsEnabled(item));
      g_signal_connect(widget, "activate", G_CALLBACK(Execute), item);
      ShowShortcut(widget, item);
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(shell), widget);
  }
  gtk_widget_show_all(shell);
}

GtkWidget* s_menubar = nullptr;

// The menus of the menu bar, once the plug-ins have added theirs.
void FillMenubar(GtkWidget* bar) {
  const QVMenubar menubar = HostApplication_GetMenubar();
  for (int32_t i = 0; i < HostApplication_CountMenus(menubar); ++i) {
    const QVMenu menu = HostApplication_AcquireMenuAt(menubar, i);
    GtkWidget* top = gtk_menu_item_new_with_mnemonic(GtkMnemonic(menu->title).c_str());
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), gtk_menu_new());
    g_signal_connect(top, "select", G_CALLBACK(Refill), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
    HostApplication_ReleaseMenu(menu);
  }
  gtk_widget_show_all(bar);
}

// Once the run is to stop, every window that waits for an answer is closed as its close button
// would close it, each in turn from the top, and the main window's loop ends, so that the script
// that waits goes on to its stop.
gboolean ObeyStop(gpointer) {
  if (!RunStopRequested()) return true;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item; item = item->next) {
    GtkWidget* widget = GTK_WIDGET(item->data);
    if (!gtk_window_get_modal(GTK_WINDOW(widget)) || !GTK_WIDGET_VISIBLE(widget)) continue;
    GdkEvent* close = gdk_event_new(GDK_DELETE);
    close->any.window = GDK_WINDOW(g_object_ref(widget->window));
    close->any.send_event = true;
    gtk_widget_event(widget, close);
    gdk_event_free(close);
  }
  g_list_free(windows);
  if (gtk_main_level() > 0) gtk_main_quit();
  return true;
}

gboolean ShowFront(gpointer) {
  TryAndReport([] {
    const QVDoc window = ActiveWindow();
    const std::string line = window ? TitleOf(window) + ", page " +
                                          std::to_string(CurrentPage(&window->view) + 1) + " of " +
                                          std::to_string(HostDocument_GetPageCount(window->doc))
                                    : "No document is open.";
    gtk_label_set_text(GTK_LABEL(s_status), line.c_str());
  });
  return true;
}

// Timers and what plug-ins defer run while the window waits for the person.
gboolean RunIdle(gpointer) {
  TryAndReport([] { RunDueIdleProcs(); });
  return true;
}

// Ends the window's loop unless the user would rather keep an edited document open.
void Quit() {
  bool agreed = false;
  TryAndReport([&] { agreed = OfferToSaveEdited(s_frontIsSaved ? ActiveWindow() : nullptr); });
  if (agreed && gtk_main_level() > 0) gtk_main_quit();
}

// The close button of the window manager: the window stays until the loop has ended.
gboolean CloseAsked(GtkWidget*, GdkEvent*, gpointer) {
  Quit();
  return true;
}

void RunItem(const char* name) {
  TryAndReport([&] {
    const QVMenuItem item = FindMenuItem(name);
    if (item && IsEnabled(item)) HostApplication_ExecuteMenuItem(item);
  });
}

// Moves the page view up or down, by a screen or a step; past the top or the foot of the page it
// turns to the page before or after, at its top.
bool Scroll(int direction, bool byScreen) {
  GtkAdjustment* place = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(s_page));
  const double lowest = place->upper - place->page_size;
  const double step = byScreen ? place->page_size * 0.9 : place->step_increment;
  if (direction > 0 ? place->value < lowest - 0.5 : place->value > place->lower + 0.5) {
    gtk_adjustment_set_value(place, std::clamp(place->value + direction * step, place->lower,
                                               std::max(lowest, place->lower)));
    return true;
  }
  const QVDoc window = ActiveWindow();
  const int32_t before = window ? CurrentPage(&window->view) : 0;
  RunItem(direction > 0 ? "NextPage" : "PrevPage");
  if (window && IsOpen(window) && CurrentPage(&window->view) != before) {
    gtk_adjustment_set_value(place, place->lower);
  }
  return true;
}

gboolean Wheeled(GtkWidget*, GdkEventScroll* event, gpointer) {
  if (event->direction != GDK_SCROLL_UP && event->direction != GDK_SCROLL_DOWN) return false;
  return Scroll(event->direction == GDK_SCROLL_DOWN ? 1 : -1, /*byScreen=*/false);
}

void Zoom(double factor) {
  TryAndReport([&] {
    if (const QVDoc window = ActiveWindow()) ZoomBy(&window->view, factor);
  });
}

gboolean KeyPressed(GtkWidget* main, GdkEventKey* event, gpointer) {
  constexpr double kZoomStep = 1.25;
  const bool control = (event->state & GDK_CONTROL_MASK) != 0;
  // Home and End belong to the console line while something is typed into it.
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(main));
  const bool typing = GTK_IS_ENTRY(focus) && *gtk_entry_get_text(GTK_ENTRY(focus)) != '\0';
  switch (event->keyval) {
    case GDK_q:
    case GDK_Q:
      if (!control) return false;
      Quit();
      return true;
    case GDK_o:
    case GDK_O:
      if (!control) return false;
      RunItem("Open");
      return true;
    case GDK_plus:
    case GDK_equal:
    case GDK_KP_Add:
      if (!control) return false;
      Zoom(kZoomStep);
      return true;
    case GDK_minus:
    case GDK_KP_Subtract:
      if (!control) return false;
      Zoom(1 / kZoomStep);
      return true;
    case GDK_Page_Down:
    case GDK_Page_Up:
      return Scroll(event->keyval == GDK_Page_Down ? 1 : -1, /*byScreen=*/true);
    case GDK_Home:
    case GDK_End:
      if (typing && !control) return false;
      RunItem(event->keyval == GDK_Home ? "FirstPage" : "LastPage");
      return true;
    default:
      return false;
  }
}

// The part of the first monitor that windows may take: what the window manager publishes as the
// work area (the screen less its panels), or else the whole monitor.
GdkRectangle WorkArea(GdkScreen* screen) {
  GdkRectangle monitor;
  gdk_screen_get_monitor_geometry(screen, gdk_screen_get_primary_monitor(screen), &monitor);
  GdkAtom type = GDK_NONE;
  gint format = 0;
  gint length = 0;
  guchar* data = nullptr;
  // The first desktop's four values, asked for as 32-bit units.
  constexpr gulong kBytes = 4 * 4;
  if (!gdk_property_get(gdk_screen_get_root_window(screen),
                        gdk_atom_intern_static_string("_NET_WORKAREA"), GDK_NONE, 0, kBytes, false,
                        &type, &format, &length, &data)) {
    return monitor;
  }
  // Format 32 comes as longs, whatever their width: x, y, width and height of the first desktop.
  GdkRectangle area = monitor;
  if (format == 32 && length >= static_cast<gint>(4 * sizeof(long))) {
    const auto* values = reinterpret_cast<const long*>(data);
    const GdkRectangle published{static_cast<gint>(values[0]), static_cast<gint>(values[1]),
                                 static_cast<gint>(values[2]), static_cast<gint>(values[3])};
    if (!gdk_rectangle_intersect(&monitor, &published, &area)) area = monitor;
  }
  g_free(data);
  return area;
}

// 680 by 900 where the screen has room, never more than the work area less the window manager's
// frame, and at that area's corner.
void SizeToScreen(GtkWindow* window) {
  constexpr int kWidth = 680;
  constexpr int kHeight = 900;
  constexpr int kFrameWidth = 16;
  constexpr int kFrameHeight = 48;
  const GdkRectangle area = WorkArea(gtk_window_get_screen(window));
  const int width = std::min(kWidth, area.width - kFrameWidth);
  const int height = std::min(kHeight, area.height - kFrameHeight);
  gtk_window_set_default_size(window, width, height);
  gtk_window_move(window, area.x, area.y);
}

}  // namespace

std::string GtkMnemonic(std::string_view label) {
  std::string text;
  for (const char c : label) {
    if (c == '_') {
      text += "__";
    } else {
      text += c == '&' ? '_' : c;
    }
  }
  return text;
}

void StartGui() {
  if (!gtk_init_check(nullptr, nullptr)) Raise(kErrorGeneral, "There is no display to open.");
  s_gui = true;
  constexpr unsigned kStopCheckMilliseconds = 50;
  g_timeout_add(kStopCheckMilliseconds, ObeyStop, nullptr);
  SetAlertPresenter(PresentAlertInWindow);
  SetTextPresenter(AskForTextInWindow);
  SetFileChooser(ChooseFileInWindow);
}

bool GuiEnabled() { return s_gui; }

void* MainWindow() { return s_window; }

void ShowMainWindow() {
  s_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(s_window), "tezra-host");
  SizeToScreen(GTK_WINDOW(s_window));
  g_signal_connect(s_window, "delete-event", G_CALLBACK(CloseAsked), nullptr);
  g_signal_connect(s_window, "key-press-event", G_CALLBACK(KeyPressed), nullptr);
  // Not the window's, so that the keys reach its handler alone.
  s_shortcuts = gtk_accel_group_new();
  GtkWidget* page = s_page = gtk_scrolled_window_new(nullptr, nullptr);
  g_signal_connect(page, "scroll-event", G_CALLBACK(Wheeled), nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(page), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  // The page keeps its own size, centred at the top, however large the window.
  GtkWidget* place = gtk_alignment_new(0.5, 0, 0, 0);
  gtk_container_set_border_width(GTK_CONTAINER(place), 8);
  gtk_container_add(GTK_CONTAINER(place), NewPageArea());
  gtk_scrolled_window_add_with_viewport(GTK_SCROLLED_WINDOW(page), place);
  s_status = gtk_label_new("");
  gtk_misc_set_alignment(GTK_MISC(s_status), 0, 0.5);
  gtk_misc_set_padding(GTK_MISC(s_status), 4, 2);
  // A long file name is cut rather than widening the window past the screen.
  gtk_label_set_ellipsize(GTK_LABEL(s_status), PANGO_ELLIPSIZE_END);
  GtkWidget* column = gtk_vbox_new(false, 0);
  GtkWidget* bar = NewMessageBarRow();
  s_menubar = gtk_menu_bar_new();
  gtk_box_pack_start(GTK_BOX(column), s_menubar, false, false, 0);
  gtk_box_pack_start(GTK_BOX(column), bar, false, false, 0);
  gtk_box_pack_start(GTK_BOX(column), page, true, true, 0);
  gtk_box_pack_start(GTK_BOX(column), NewConsoleLine(), false, false, 0);
  gtk_box_pack_start(GTK_BOX(column), s_status, false, false, 0);
  gtk_container_add(GTK_CONTAINER(s_window), column);
  // From now on, so that the questions of opening documents and of the command line's scripts
  // already show the document that asks under them.
  constexpr unsigned kRefreshMilliseconds = 250;
  g_timeout_add(kRefreshMilliseconds, ShowFront, nullptr);
  ShowFront(nullptr);
  gtk_widget_show_all(s_window);
  gtk_widget_hide(bar);
  SetNativeWindow(s_window);
}

void ShowMenubar() {
  if (s_menubar) FillMenubar(s_menubar);
}

void RunMainWindow(bool frontIsSaved) {
  if (!s_window) return;
  s_frontIsSaved = frontIsSaved;
  constexpr unsigned kIdleMilliseconds = 50;
  g_timeout_add(kIdleMilliseconds, RunIdle, nullptr);
  gtk_main();
  SetNativeWindow(nullptr);
  s_window = nullptr;
}

}  // namespace host
