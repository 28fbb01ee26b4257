// The console as a window, found and worked as a user would.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "foundation/text.h"
#include "native/own_process.h"
#include "runtime/upcalls.h"
#include "tezra/host/shell.h"
#include "ui/console/window.h"
#include "viewer/native_window.h"
#include "viewer/notifications.h"

namespace {

// Prints to the console through miPrintToJSConsole and then inspects the resulting window through
// its GTK widgets. The helpers look the window up by title on each call and keep no pointer, so
// they also notice when it is gone. Buffer and Text need an existing window, which is why each
// test prints first. Each test does its work only where StartGuiInOwnProcess returns true.
GtkWidget* FindWindow() {
  const Owned<GList*, g_list_free> windows(gtk_window_list_toplevels());
  for (GList* item = windows.get(); item; item = item->next) {
    // Visibility is not asked for, so a hidden console is found as well.
    if (g_strcmp0(gtk_window_get_title(GTK_WINDOW(item->data)), "JavaScript Console") == 0) {
      return GTK_WIDGET(item->data);
    }
  }
  return nullptr;
}

GtkWidget* FindChild(GtkWidget* widget, GType type) {
  // The type must match exactly; a widget of a derived class is passed over and only its children
  // are searched.
  if (G_OBJECT_TYPE(widget) == type) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  const Owned<GList*, g_list_free> children(gtk_container_get_children(GTK_CONTAINER(widget)));
  for (GList* item = children.get(); item; item = item->next) {
    if (GtkWidget* found = FindChild(GTK_WIDGET(item->data), type)) return found;
  }
  return nullptr;
}

GtkTextBuffer* Buffer() {
  return gtk_text_view_get_buffer(GTK_TEXT_VIEW(FindChild(FindWindow(), GTK_TYPE_TEXT_VIEW)));
}

std::string Text() {
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(Buffer(), &start, &end);
  return Owned<char*, g_free>(gtk_text_iter_get_text(&start, &end)).get();
}

void Print(std::u16string_view text) { miPrintToJSConsole(CQSText(text).get()); }

class ConsoleWindowTest : public testing::Test {
 protected:
  ConsoleWindowTest() { HostShell_SetPrefFlag("JSPrefs", "ConsoleOpen", true); }
};

TEST_F(ConsoleWindowTest, AppendsEveryTextAtTheEnd) {
  if (!StartGuiInOwnProcess()) return;
  Print(u"é");
  GtkTextIter start;
  gtk_text_buffer_get_start_iter(Buffer(), &start);
  // The cursor goes to the start, as after a user's click, to show that printing does not insert
  // at it.
  gtk_text_buffer_place_cursor(Buffer(), &start);
  Print(std::u16string{'a', 0xD800, 0, 'b'});
  // The lone surrogate and the zero each become one replacement character, and the b after the
  // zero is not lost.
  EXPECT_EQ(Text(), "éa\uFFFD\uFFFDb");

  gtk_button_clicked(GTK_BUTTON(FindChild(FindWindow(), GTK_TYPE_BUTTON)));
  Print(u"new");
  EXPECT_EQ(Text(), "new");
}

TEST_F(ConsoleWindowTest, ClosingHidesItUntilTheNextText) {
  if (!StartGuiInOwnProcess()) return;
  Print(u"one");
  const Owned<GdkEvent*, gdk_event_free> close(gdk_event_new(GDK_DELETE));
  // Freeing the event also releases its window, so it needs a reference of its own.
  close->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(FindWindow())));
  gtk_main_do_event(close.get());
  // Closing must leave the window in existence, since its text is needed again.
  ASSERT_TRUE(FindWindow());

  HostShell_SetPrefFlag("JSPrefs", "ConsoleOpen", false);
  Print(u"unseen");
  EXPECT_FALSE(gtk_widget_get_visible(FindWindow()));

  HostShell_SetPrefFlag("JSPrefs", "ConsoleOpen", true);
  Print(u"two");
  EXPECT_TRUE(gtk_widget_get_visible(FindWindow()));
  // What was printed while the preference was off is not kept for later, but the text from before
  // the closing is.
  EXPECT_EQ(Text(), "onetwo");
}

TEST_F(ConsoleWindowTest, FollowsTheViewersWindowUntilItIsDestroyed) {
  if (!StartGuiInOwnProcess()) return;
  // Even an empty text creates the window.
  Print(u"");
  GtkWidget* viewer = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  host::SetNativeWindow(viewer);
  host::Broadcast<Notification::kFrontDocDidChange>(nullptr);
  EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(FindWindow())), GTK_WINDOW(viewer));

  DestroyConsoleWindow();
  // After the destruction the notification must neither reach the old window nor bring up a new
  // one.
  host::Broadcast<Notification::kFrontDocDidChange>(nullptr);
  EXPECT_FALSE(FindWindow());
}

}  // namespace
