// Builds the console's window with GTK.
#include "ui/console/window.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <utility>

#include "foundation/notifications.h"
#include "tezra/host/platform_inner.h"
#include "tezra/owned.h"

namespace {

// Keeps the console's text in one GTK window that is built hidden, shown by Append, and hidden but
// not destroyed when the user closes it. Two host notifications call back with the console as
// their data and put the window above the document's window. ConsoleWindow makes the single
// instance and DestroyConsoleWindow deletes it, which also ends the notifications.
constexpr int kTextSize = 500;
constexpr int kSpacing = 10;
constexpr unsigned kPadding = 1;

// Not a smart pointer, since its destructor calls the host.
CJSConsoleUnix* s_console = nullptr;

void Pack(GtkWidget* box, GtkWidget* child) {
  // Expand without fill shares out spare room around the child and leaves the child its own size.
  gtk_box_pack_start(GTK_BOX(box), child, /*expand=*/true, /*fill=*/false, kPadding);
}

GtkTextBuffer* BufferOf(GtkWidget* view) { return gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)); }

}  // namespace

CJSConsoleUnix::CJSConsoleUnix()
    : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)), textView_(gtk_text_view_new()) {
  gtk_window_set_resizable(GTK_WINDOW(window_), false);
  gtk_window_set_title(GTK_WINDOW(window_), "JavaScript Console");
  g_signal_connect(window_, "delete_event", G_CALLBACK(windowDeleteCallback), this);

  gtk_text_view_set_editable(GTK_TEXT_VIEW(textView_), false);
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(textView_), GTK_WRAP_WORD);
  gtk_widget_set_size_request(textView_, kTextSize, kTextSize);
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_NONE);
  gtk_container_add(GTK_CONTAINER(scrolled), textView_);

  GtkWidget* button = gtk_button_new_with_label("Clear Text");
  g_signal_connect(button, "clicked", G_CALLBACK(clearTextCallback), this);
  GtkWidget* row = gtk_hbox_new(false, kSpacing);
  Pack(row, button);

  GtkWidget* column = gtk_vbox_new(false, kSpacing);
  Pack(column, scrolled);
  Pack(column, row);
  gtk_container_add(GTK_CONTAINER(window_), column);
  // Shows the contents but not the window, which waits for the first Append.
  gtk_widget_show_all(column);

  // The notifications tell only of later changes, so the window looks for its first parent here.
  StayAbove(nullptr);
  RegisterNotification<Notification::kFrontDocDidChange>(appFrontDocDidChangeProc, this);
  RegisterNotification<Notification::kDocViewFrameDidChange>(qvDocQVWindowDidChangeProc, this);
}

CJSConsoleUnix::~CJSConsoleUnix() {
  // Both callbacks use window_, so they must be gone before the widget is destroyed.
  UnregisterNotification<Notification::kFrontDocDidChange>(appFrontDocDidChangeProc, this);
  UnregisterNotification<Notification::kDocViewFrameDidChange>(qvDocQVWindowDidChangeProc, this);
  gtk_widget_destroy(window_);
}

void CJSConsoleUnix::Append(std::string_view text) {
  // The move comes before the show, so that the window does not open elsewhere and then jump.
  if (!placed_) PlaceBesideParent();
  gtk_widget_show(window_);
  if (text.empty()) return;
  // The buffer refuses the whole of a text that has a zero in it.
  const Owned<char*, g_free> valid(g_utf8_make_valid(text.data(), text.size()));
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(BufferOf(textView_), &end);
  // The length of -1 reads up to the terminator, which g_utf8_make_valid supplies.
  gtk_text_buffer_insert(BufferOf(textView_), &end, valid.get(), -1);
}

void CJSConsoleUnix::clearTextCallback(GtkWidget*, void* console) {
  gtk_text_buffer_set_text(BufferOf(static_cast<CJSConsoleUnix*>(console)->textView_), "", -1);
}

int CJSConsoleUnix::windowDeleteCallback(GtkWidget*, GdkEvent*, void* console) {
  gtk_widget_hide(static_cast<CJSConsoleUnix*>(console)->window_);
  // True stops GTK's default handling, which would destroy the window while s_console still points
  // to its owner. The text is kept too.
  return true;
}

void CJSConsoleUnix::appFrontDocDidChangeProc(QVDoc doc, void* console) {
  static_cast<CJSConsoleUnix*>(console)->StayAbove(doc);
}

void CJSConsoleUnix::qvDocQVWindowDidChangeProc(QVDoc doc, QVWindow, QVWindow, void* console) {
  static_cast<CJSConsoleUnix*>(console)->StayAbove(doc);
}

void CJSConsoleUnix::StayAbove(QVDoc doc) {
  // A null document window leaves the console with no parent.
  gtk_window_set_transient_for(GTK_WINDOW(window_),
                               GTK_WINDOW(HostPlatformInner_GetDocumentWindow(doc)));
}

// The first time it opens, the console goes beside the document's window where the screen has room,
// so that it hides neither the page nor a dialog over it.
void CJSConsoleUnix::PlaceBesideParent() {
  // The window may have come since the console was made.
  if (!gtk_window_get_transient_for(GTK_WINDOW(window_))) StayAbove(nullptr);
  GtkWindow* parent = gtk_window_get_transient_for(GTK_WINDOW(window_));
  // placed_ stays false here, so the next Append tries again.
  if (!parent || !GTK_WIDGET_VISIBLE(GTK_WIDGET(parent))) return;
  placed_ = true;
  constexpr int kGap = 8;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  gtk_window_get_position(parent, &x, &y);
  gtk_window_get_size(parent, &width, &height);
  GtkRequisition own;
  // Asks for the size that the window wants, which is known before it is ever shown.
  gtk_widget_size_request(window_, &own);
  const int ownWidth = own.width;
  const int screenWidth = gdk_screen_get_width(gtk_window_get_screen(parent));
  // A parent at x 100, 800 wide, gives right = 908. A console 510 wide then ends at 1418, which
  // fits a screen of 1920.
  if (const int right = x + width + kGap; right + ownWidth <= screenWidth) {
    gtk_window_move(GTK_WINDOW(window_), right, y);
  } else if (x - kGap - ownWidth >= 0) {
    // On a screen of 1366, a parent at x 600 and 700 wide leaves no room on the right, so the
    // console goes to 600 - 8 - 510 = 82.
    gtk_window_move(GTK_WINDOW(window_), x - kGap - ownWidth, y);
  } else {
    // With room on neither side the console lines up with the screen's right edge and overlaps the
    // parent. The bound of 0 keeps the left edge visible if the console is wider than the screen.
    gtk_window_move(GTK_WINDOW(window_), std::max(screenWidth - ownWidth, 0), y);
  }
}

CJSConsoleUnix* ConsoleWindow() {
  // Without a display nothing is stored, so a later call can still make the window.
  if (!s_console && gdk_display_get_default()) s_console = new CJSConsoleUnix;
  return s_console;
}

// The pointer is cleared before the destructor runs. Deleting null does nothing, so a second call
// is harmless.
void DestroyConsoleWindow() { delete std::exchange(s_console, nullptr); }
