// Shows the front window's message bar: its text, and a button for each of its visible buttons;
// a button with a menu offers the menu's items.
#include "gtk/message_bar_row.h"

#include <string>
#include <vector>

#include "core/report.h"
#include "gtk/gui.h"
#include "viewer/menus.h"
#include "viewer/message_bar.h"
#include "viewer/window.h"

namespace host {
namespace {

GtkWidget* s_row = nullptr;
GtkWidget* s_text = nullptr;
GtkWidget* s_buttons = nullptr;
std::string s_shown;          // What the row shows, to build it again only when that changes.
GtkWidget* s_menu = nullptr;  // The menu last opened, which the next one replaces.

constexpr unsigned kFollowMilliseconds = 250;

// The bar is looked up again at each click, since it may have gone meanwhile.
const MessageBar* FrontBar() { return MessageBarOf(ActiveWindow()); }

// A menu fills itself anew each time it is asked, so an item is found again by its label.
void ChoiceActivated(GtkMenuItem* entry, gpointer button) {
  const std::string label = gtk_menu_item_get_label(entry);
  TryAndReport([&] {
    if (const MessageBar* bar = FrontBar()) {
      for (const MessageBarChoice& choice : ChoicesOf(*bar)) {
        if (choice.button == button && choice.label == label) return Choose(choice);
      }
    }
  });
}

// The menu opens under its button.
void UnderButton(GtkMenu*, gint* x, gint* y, gboolean* pushIn, gpointer widget) {
  auto* button = static_cast<GtkWidget*>(widget);
  gdk_window_get_origin(button->window, x, y);
  *x += button->allocation.x;
  *y += button->allocation.y + button->allocation.height;
  *pushIn = true;
}

void Clicked(GtkButton* widget, gpointer button) {
  TryAndReport([&] {
    const MessageBar* bar = FrontBar();
    if (!bar) return;
    GtkWidget* menu = nullptr;
    for (const MessageBarChoice& choice : ChoicesOf(*bar)) {
      if (choice.button != button) continue;
      if (!choice.item) return Choose(choice);
      if (!menu) {
        if (s_menu) gtk_widget_destroy(s_menu);
        s_menu = menu = gtk_menu_new();
        g_object_add_weak_pointer(G_OBJECT(s_menu), reinterpret_cast<gpointer*>(&s_menu));
      }
      GtkWidget* entry = gtk_menu_item_new_with_label(choice.label.c_str());
      g_signal_connect(entry, "activate", G_CALLBACK(ChoiceActivated), button);
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
    }
    if (!menu) return;
    gtk_widget_show_all(menu);
    gtk_menu_attach_to_widget(GTK_MENU(menu), GTK_WIDGET(widget), nullptr);
    gtk_menu_popup(GTK_MENU(menu), nullptr, nullptr, UnderButton, widget, 0,
                   gtk_get_current_event_time());
  });
}

std::string Summary(const MessageBar& bar) {
  std::string summary = bar.description + '\n' + bar.instructions + '\n';
  if (bar.toolBar) {
    for (const QVToolButton button : bar.toolBar->buttons) {
      if (IsVisible(button)) summary += button->label + '\n';
    }
  }
  return summary;
}

void Show(const MessageBar& bar) {
  std::string text = bar.description;
  if (!bar.instructions.empty()) text += ' ' + bar.instructions;
  gtk_label_set_text(GTK_LABEL(s_text), text.c_str());
  gtk_container_foreach(
      GTK_CONTAINER(s_buttons), [](GtkWidget* child, gpointer) { gtk_widget_destroy(child); },
      nullptr);
  if (bar.toolBar) {
    for (const QVToolButton button : bar.toolBar->buttons) {
      if (button->label.empty() || !IsVisible(button)) continue;
      // Alt and the first letter presses it, as on the viewer's other buttons.
      GtkWidget* widget = gtk_button_new_with_mnemonic(GtkMnemonic('&' + button->label).c_str());
      g_signal_connect(widget, "clicked", G_CALLBACK(Clicked), button);
      gtk_box_pack_start(GTK_BOX(s_buttons), widget, false, false, 0);
    }
  }
  gtk_widget_show_all(s_row);
}

gboolean Follow(gpointer) {
  TryAndReport([] {
    const MessageBar* bar = FrontBar();
    const std::string summary = bar ? Summary(*bar) : "";
    if (summary == s_shown) return;
    s_shown = summary;
    if (bar) {
      Show(*bar);
    } else {
      gtk_widget_hide(s_row);
    }
  });
  return true;
}

}  // namespace

GtkWidget* NewMessageBarRow() {
  s_row = gtk_hbox_new(false, 8);
  gtk_container_set_border_width(GTK_CONTAINER(s_row), 6);
  s_text = gtk_label_new(nullptr);
  gtk_label_set_line_wrap(GTK_LABEL(s_text), true);
  gtk_misc_set_alignment(GTK_MISC(s_text), 0, 0.5);
  s_buttons = gtk_hbox_new(false, 4);
  GtkWidget* image = gtk_image_new_from_stock(GTK_STOCK_DIALOG_WARNING, GTK_ICON_SIZE_BUTTON);
  gtk_box_pack_start(GTK_BOX(s_row), image, false, false, 0);
  gtk_box_pack_start(GTK_BOX(s_row), s_text, true, true, 0);
  GtkWidget* middle = gtk_alignment_new(0, 0.5, 0, 0);
  gtk_container_add(GTK_CONTAINER(middle), s_buttons);
  gtk_box_pack_start(GTK_BOX(s_row), middle, false, false, 0);
  g_timeout_add(kFollowMilliseconds, Follow, nullptr);
  return s_row;
}

}  // namespace host
