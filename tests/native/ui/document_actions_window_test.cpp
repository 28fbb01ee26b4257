// The document actions dialog and the script editor in real windows: a double click on a trigger
// opens the editor, which comes up at its remembered size but never below its least one.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <utility>

#include "native/own_process.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/application.h"
#include "tezra/host/objects.h"
#include "tezra/host/shell.h"
#include "tezra/owned.h"
#include "viewer/menus.h"
#include "viewer/notifications.h"
#include "viewer/window.h"

namespace {

GtkWidget* FindWindow(const char* title) {
  const Owned<GList*, g_list_free> windows(gtk_window_list_toplevels());
  for (GList* item = windows.get(); item; item = item->next) {
    GtkWidget* window = GTK_WIDGET(item->data);
    if (g_strcmp0(gtk_window_get_title(GTK_WINDOW(window)), title) == 0 &&
        gtk_widget_get_mapped(window)) {
      return window;
    }
  }
  return nullptr;
}

// The first widget of that type, or a button of that label, in the widget or below it.
GtkWidget* FindChild(GtkWidget* widget, GType type, const char* label = nullptr) {
  if (G_OBJECT_TYPE(widget) == type &&
      (!label || g_strcmp0(gtk_button_get_label(GTK_BUTTON(widget)), label) == 0)) {
    return widget;
  }
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  const Owned<GList*, g_list_free> children(gtk_container_get_children(GTK_CONTAINER(widget)));
  for (GList* item = children.get(); item; item = item->next) {
    if (GtkWidget* found = FindChild(GTK_WIDGET(item->data), type, label)) return found;
  }
  return nullptr;
}

void PressOk(GtkWidget* window) {
  if (GtkWidget* ok = FindChild(window, GTK_TYPE_BUTTON, "OK")) gtk_button_clicked(GTK_BUTTON(ok));
}

// Plays the user: double-clicks the first trigger, notes the editor's size once it has settled,
// and closes both with OK. The double click runs from a source of its own, since the editor that it
// opens holds it until the editor closes.
struct User {
  static gboolean Act(gpointer data) {
    User& user = *static_cast<User*>(data);
    if (GtkWidget* editor = FindWindow("JavaScript Editor")) {
      if (++user.editorTicks < 4) return G_SOURCE_CONTINUE;
      gtk_window_get_size(GTK_WINDOW(editor), &user.windowSize.first, &user.windowSize.second);
      GtkAllocation area;
      gtk_widget_get_allocation(FindChild(editor, GTK_TYPE_FIXED), &area);
      user.areaSize = {area.width, area.height};
      PressOk(editor);
      user.edited = true;
    } else if (GtkWidget* actions = FindWindow("Document Actions")) {
      if (user.edited) {
        PressOk(actions);
        user.done = true;
        return G_SOURCE_REMOVE;
      }
      if (!user.clicked) {
        user.clicked = true;
        g_idle_add(DoubleClick, actions);
      }
    }
    if (++user.ticks > 200) {
      ADD_FAILURE() << "The dialogs did not come and go as a user would see them.";
      if (GtkWidget* actions = FindWindow("Document Actions")) PressOk(actions);
      user.done = true;
      return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
  }

  static gboolean DoubleClick(gpointer actions) {
    GtkTreeView* list =
        GTK_TREE_VIEW(FindChild(static_cast<GtkWidget*>(actions), GTK_TYPE_TREE_VIEW));
    const Owned<GtkTreePath*, gtk_tree_path_free> first(gtk_tree_path_new_first());
    gtk_tree_view_row_activated(list, first.get(), gtk_tree_view_get_column(list, 0));
    return G_SOURCE_REMOVE;
  }

  int ticks = 0;
  int editorTicks = 0;
  bool clicked = false;
  bool edited = false;
  bool done = false;
  std::pair<int, int> windowSize;
  std::pair<int, int> areaSize;  // Within the window's border.
};

TEST(DocumentActionsWindow, ADoubleClickEditsATriggerInAnEditorOfTheRememberedSize) {
  if (!StartGuiInOwnProcess()) return;
  host::Broadcast<Notification::kAppDidInitialize>();
  const TempFolder folder;
  PdfBuilder().Catalog("/AA << /WC << /S /JavaScript /JS (1) >> >>").Write(folder / "a.pdf");
  host::OpenFileInWindow(folder / "a.pdf");

  // The least size is that of the editor's items; a remembered size is the window's.
  const struct {
    int width, height;  // As remembered; 0 for nothing remembered.
    std::pair<int, int> area, window;
  } cases[] = {{0, 0, {488, 400}, {}}, {300, 200, {488, 400}, {}}, {600, 500, {}, {600, 500}}};
  for (const auto& c : cases) {
    if (c.width) {
      HostShell_SetPrefInteger("JSEditDialogProps", "PositionWidth", c.width);
      HostShell_SetPrefInteger("JSEditDialogProps", "PositionHeight", c.height);
    }
    User user;
    const guint source = g_timeout_add(25, User::Act, &user);
    HostApplication_ExecuteMenuItem(host::FindMenuItem("Tezra:DocActions"));
    if (!user.done) g_source_remove(source);
    EXPECT_TRUE(user.edited) << c.width;
    EXPECT_EQ(c.window.first ? user.windowSize : user.areaSize, c.window.first ? c.window : c.area)
        << c.width << "x" << c.height;
  }
  host::CloseAllWindows();
}

}  // namespace
