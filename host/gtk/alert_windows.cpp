// Alerts and questions as windows, which wait for the person at the display.
#include "gtk/alert_windows.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "gtk/gui.h"

namespace host {
namespace {

// Null for kNone, on which the alert is laid out without a picture.
const char* StockIcon(AlertIcon icon) {
  switch (icon) {
    case AlertIcon::kStop:
      return GTK_STOCK_DIALOG_ERROR;
    case AlertIcon::kCaution:
      return GTK_STOCK_DIALOG_WARNING;
    case AlertIcon::kNote:
      return GTK_STOCK_DIALOG_INFO;
    case AlertIcon::kQuestion:
      return GTK_STOCK_DIALOG_QUESTION;
    case AlertIcon::kNone:
      break;
  }
  return nullptr;
}

// A modal dialog over the main window, whose buttons answer their numbers.
GtkWidget* NewDialog(const std::string& title) {
  GtkWidget* dialog = gtk_dialog_new();
  GtkWindow* window = GTK_WINDOW(dialog);
  gtk_window_set_title(window, title.c_str());
  gtk_window_set_modal(window, true);
  gtk_window_set_resizable(window, false);
  // Without a main window there is nothing to stay above, so the dialog is centred on the screen
  // instead.
  if (auto* parent = static_cast<GtkWindow*>(MainWindow())) {
    gtk_window_set_transient_for(window, parent);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER_ON_PARENT);
  } else {
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  }
  gtk_dialog_set_has_separator(GTK_DIALOG(dialog), false);
  gtk_container_set_border_width(GTK_CONTAINER(dialog), 6);
  return dialog;
}

// The buttons that GTK knows come with its own mnemonics and pictures.
std::string ButtonLabel(const std::string& label) {
  constexpr std::pair<const char*, const char*> kStock[] = {{"OK", GTK_STOCK_OK},
                                                            {"Cancel", GTK_STOCK_CANCEL},
                                                            {"Yes", GTK_STOCK_YES},
                                                            {"No", GTK_STOCK_NO}};
  // Labels are compared exactly, case included: "OK" becomes the stock button, while "Ok" goes
  // through GtkMnemonic as any other label does.
  for (const auto& [name, stock] : kStock) {
    if (label == name) return stock;
  }
  return GtkMnemonic(label);
}

// Pango wraps a word wider than the line letter by letter, in time that grows with the square of
// the word's length, so that one long word would hold the window, and a stop, for a minute. A long
// word is given an invisible chance to break every few letters instead, as wrapping would.
std::string WithBreaksInLongWords(const std::string& text) {
  // A word of 70 letters gets a break before its 33rd and its 65th letter, which leaves pieces of
  // 32, 32 and 6. Shorter words pass unchanged.
  constexpr int kLongestUnbroken = 32;
  constexpr std::string_view kZeroWidthSpace = "\u200B";
  std::string broken;
  broken.reserve(text.size());
  int run = 0;
  const char* end = text.data() + text.size();
  for (const char* at = text.data(); at < end;) {
    // The length of a character is taken from its first byte, so a character cut off at the end of
    // the text would step past it; the limit keeps the loop inside the string.
    const char* next = std::min<const char*>(g_utf8_next_char(at), end);
    // Malformed bytes give a value that is neither a space nor a mark, so they count towards the
    // run like letters and are copied as they are.
    const gunichar c = g_utf8_get_char_validated(at, next - at);
    if (g_unichar_isspace(c)) {
      run = 0;
    } else if (++run > kLongestUnbroken && !g_unichar_ismark(c)) {
      broken += kZeroWidthSpace;
      run = 1;
    }
    broken.append(at, next);
    at = next;
  }
  return broken;
}

// A message too tall for the screen scrolls, so that the question and its buttons stay on it.
GtkWidget* NewMessage(const std::string& text) {
  constexpr int kWidth = 320;
  GtkWidget* label = gtk_label_new(WithBreaksInLongWords(text).c_str());
  gtk_label_set_line_wrap(GTK_LABEL(label), true);
  gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
  // The width is fixed before the size is asked for, so that the height that comes back is that of
  // the text wrapped to 320 pixels.
  gtk_widget_set_size_request(label, kWidth, -1);
  gtk_label_set_selectable(GTK_LABEL(label), true);
  gtk_misc_set_alignment(GTK_MISC(label), 0, 0);
  GtkRequisition wanted;
  gtk_widget_size_request(label, &wanted);
  // Half of the screen's height is the most a message takes; the rest is left for the buttons and
  // what else the dialog holds.
  const int tallest = gdk_screen_get_height(gdk_screen_get_default()) / 2;
  if (wanted.height <= tallest) return label;

  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                 GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_add_with_viewport(GTK_SCROLLED_WINDOW(scrolled), label);
  gtk_viewport_set_shadow_type(GTK_VIEWPORT(gtk_bin_get_child(GTK_BIN(scrolled))), GTK_SHADOW_NONE);
  GtkRequisition bar;
  // The scrollbar's width and spacing are added to the outer width, so that the label keeps its
  // 320 pixels beside the bar. There is no horizontal scrolling to make up for a narrower view.
  gtk_widget_size_request(gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(scrolled)), &bar);
  constexpr int kScrollbarSpacing = 8;
  gtk_widget_set_size_request(scrolled, kWidth + bar.width + kScrollbarSpacing, tallest);
  return scrolled;
}

}  // namespace

// Runs the alert until it is answered and gives the number of the button pressed. The state of the
// check box is written back into the alert however the dialog ends. The alert must have at least
// one button, since the first becomes the default.
int32_t PresentAlertInWindow(Alert& alert) {
  if (alert.beep) gdk_beep();
  GtkWidget* dialog = NewDialog(alert.title.empty() ? "Alert" : alert.title);
  GtkWidget* row = gtk_hbox_new(false, 12);
  gtk_container_set_border_width(GTK_CONTAINER(row), 6);
  if (const char* icon = StockIcon(alert.icon)) {
    GtkWidget* image = gtk_image_new_from_stock(icon, GTK_ICON_SIZE_DIALOG);
    gtk_misc_set_alignment(GTK_MISC(image), 0.5, 0);
    gtk_box_pack_start(GTK_BOX(row), image, false, false, 0);
  }
  GtkWidget* column = gtk_vbox_new(false, 12);
  gtk_box_pack_start(GTK_BOX(column), NewMessage(alert.message), true, true, 0);
  GtkWidget* check = nullptr;
  if (alert.checkBox) {
    check = gtk_check_button_new_with_mnemonic(GtkMnemonic(*alert.checkBox).c_str());
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check), alert.checked);
    gtk_box_pack_start(GTK_BOX(column), check, false, false, 0);
  }
  gtk_box_pack_start(GTK_BOX(row), column, true, true, 0);
  gtk_box_pack_start(GTK_BOX(GTK_DIALOG(dialog)->vbox), row, true, true, 0);
  // The numbers serve as GTK's response ids. GTK keeps negative ids for its own responses, so a
  // button's number must be above zero to be told from them below.
  for (const auto& button : alert.buttons) {
    gtk_dialog_add_button(GTK_DIALOG(dialog), ButtonLabel(button.label).c_str(), button.number);
  }
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), alert.buttons.front().number);
  gtk_widget_show_all(dialog);

  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  // The check box goes with the dialog, so its state is read before the dialog is destroyed.
  if (check) alert.checked = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(check));
  gtk_widget_destroy(dialog);
  // Closing the window or pressing Escape gives a negative response, which counts as pressing the
  // declining button, or as 0 when the alert has none.
  if (response > 0) return response;
  const Alert::Button* declining = DecliningButton(alert);
  return declining ? declining->number : 0;
}

// An empty optional means that the question was cancelled or closed; pressing OK on an empty field
// gives an empty string instead, so callers can tell the two apart.
std::optional<std::string> AskForTextInWindow(const TextQuestion& question) {
  GtkWidget* dialog = NewDialog(question.title);
  GtkWidget* column = gtk_vbox_new(false, 6);
  gtk_container_set_border_width(GTK_CONTAINER(column), 6);
  gtk_box_pack_start(GTK_BOX(column), NewMessage(question.question), true, true, 0);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_visibility(GTK_ENTRY(entry), !question.secret);
  // Enter in the field presses the default button, which is OK.
  gtk_entry_set_activates_default(GTK_ENTRY(entry), true);
  gtk_box_pack_start(GTK_BOX(column), entry, false, false, 0);
  gtk_box_pack_start(GTK_BOX(GTK_DIALOG(dialog)->vbox), column, true, true, 0);
  gtk_dialog_add_button(GTK_DIALOG(dialog), GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(dialog), GTK_STOCK_OK, GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gtk_widget_show_all(dialog);

  std::optional<std::string> answer;
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
    // The entry owns the text it returns, so it is copied into the answer before the dialog is
    // destroyed.
    answer = gtk_entry_get_text(GTK_ENTRY(entry));
  }
  gtk_widget_destroy(dialog);
  return answer;
}

}  // namespace host
