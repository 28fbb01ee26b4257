// Runs what a person enters in the console line, as -e runs its code.
#include "gtk/console_line.h"

#include "core/atom.h"
#include "core/report.h"
#include "tezra/host/kernel.h"
#include "tezra/tzhft.h"
#include "tezra/unicode.h"
#include "viewer/console_input.h"

namespace host {
namespace {

// The console is reached through its function table, looked up by name and version for each line.
// Without the table the line is dropped.
void PrintToConsole(const std::string& line) {
  const HFT table = HostKernel_GetTable(AtomOf(kTZHFTName), kTZHFTVersion);
  if (table) static_cast<const TZHFTTable*>(table)->TZPrintToJSConsole(line.c_str());
}

// The answer also shows under the line, since the console's window may be set to stay closed.
void Entered(GtkEntry* entry, gpointer answer) {
  // A copy, because the entry owns the text and clearing it further down would change it.
  const std::string text = gtk_entry_get_text(entry);
  std::string shown;
  TryAndReport([&] {
    const ConsoleOutcome outcome = RunConsoleInput({.text = FromUtf8(text), .wantsValue = true});
    if (outcome.value) PrintToConsole(*outcome.value + '\n');
    // A value is shown when there is one, and the failure's text otherwise.
    shown = outcome.value.value_or(outcome.failure);
    // Input that failed stays in the entry, so that it can be corrected and entered again.
    if (outcome.succeeded) gtk_entry_set_text(entry, "");
  });
  gtk_label_set_text(GTK_LABEL(answer), shown.c_str());
  // An empty label would still take up room under the line, so it is hidden until there is
  // something to show.
  shown.empty() ? gtk_widget_hide(GTK_WIDGET(answer)) : gtk_widget_show(GTK_WIDGET(answer));
}

}  // namespace

GtkWidget* NewConsoleLine() {
  GtkWidget* row = gtk_hbox_new(false, 6);
  gtk_container_set_border_width(GTK_CONTAINER(row), 4);
  GtkWidget* entry = gtk_entry_new();
  GtkWidget* label = gtk_label_new_with_mnemonic("Con_sole:");
  gtk_label_set_mnemonic_widget(GTK_LABEL(label), entry);
  GtkWidget* answer = gtk_label_new("");
  gtk_label_set_line_wrap(GTK_LABEL(answer), true);
  gtk_label_set_selectable(GTK_LABEL(answer), true);
  gtk_misc_set_alignment(GTK_MISC(answer), 0, 0.5);
  gtk_misc_set_padding(GTK_MISC(answer), 4, 0);
  // Keeps a gtk_widget_show_all on the window from revealing the empty answer; only Entered shows
  // it.
  gtk_widget_set_no_show_all(answer, true);
  // The answer's label travels as the signal's user data, which is how Entered finds it.
  g_signal_connect(entry, "activate", G_CALLBACK(Entered), answer);
  gtk_box_pack_start(GTK_BOX(row), label, false, false, 0);
  gtk_box_pack_start(GTK_BOX(row), entry, true, true, 0);
  GtkWidget* column = gtk_vbox_new(false, 0);
  gtk_box_pack_start(GTK_BOX(column), row, false, false, 0);
  gtk_box_pack_start(GTK_BOX(column), answer, false, false, 0);
  return column;
}

}  // namespace host
