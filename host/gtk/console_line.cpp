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

void PrintToConsole(const std::string& line) {
  const HFT table = HostKernel_GetTable(AtomOf(kTZHFTName), kTZHFTVersion);
  if (table) static_cast<const TZHFTTable*>(table)->TZPrintToJSConsole(line.c_str());
}

void Entered(GtkEntry* entry, gpointer) {
  const std::string text = gtk_entry_get_text(entry);
  TryAndReport([&] {
    const ConsoleOutcome outcome = RunConsoleInput({.text = FromUtf8(text), .wantsValue = true});
    if (outcome.value) PrintToConsole(*outcome.value + '\n');
    if (outcome.succeeded) gtk_entry_set_text(entry, "");
  });
}

}  // namespace

GtkWidget* NewConsoleLine() {
  GtkWidget* row = gtk_hbox_new(false, 6);
  gtk_container_set_border_width(GTK_CONTAINER(row), 4);
  GtkWidget* entry = gtk_entry_new();
  GtkWidget* label = gtk_label_new_with_mnemonic("Con_sole:");
  gtk_label_set_mnemonic_widget(GTK_LABEL(label), entry);
  g_signal_connect(entry, "activate", G_CALLBACK(Entered), nullptr);
  gtk_box_pack_start(GTK_BOX(row), label, false, false, 0);
  gtk_box_pack_start(GTK_BOX(row), entry, true, true, 0);
  return row;
}

}  // namespace host
