// Asks for a file in GTK's chooser, with the dialog's title, and refuses and asks as the choosers
// without a display do.
#include "gtk/file_choosers.h"

#include <gtk/gtk.h>

#include "core/text.h"
#include "gtk/gui.h"
#include "tezra/host/application.h"
#include "tezra/owned.h"

namespace host {
namespace {

// Files of the dialog's extension, and then all files.
void AddFilters(GtkFileChooser* chooser, const QVFileDialogParams& params) {
  // Without an extension the chooser gets no filter at all, not even the one for all files.
  if (!params.extension || !*params.extension) return;
  GtkFileFilter* own = gtk_file_filter_new();
  // An extension "pdf" without a description gives a filter named "pdf" that matches "*.pdf".
  const bool described = params.filterDescription && *params.filterDescription;
  gtk_file_filter_set_name(own, described ? params.filterDescription : params.extension);
  gtk_file_filter_add_pattern(own, (std::string("*.") + params.extension).c_str());
  gtk_file_chooser_add_filter(chooser, own);
  GtkFileFilter* all = gtk_file_filter_new();
  gtk_file_filter_set_name(all, "All files");
  gtk_file_filter_add_pattern(all, "*");
  gtk_file_chooser_add_filter(chooser, all);
}

void TellRefusal(const std::filesystem::path& path, const std::string& refusal) {
  const std::string message = path.string() + " cannot be chosen: " + refusal + ".";
  HostApplication_ShowSimpleAlert(AlertIcon::kCaution, message.c_str(), "OK", nullptr, nullptr,
                                  /*beep=*/true);
}

}  // namespace

// Returns the accepted path, or nothing once the dialog is cancelled or closed. One dialog serves
// every round, so a turned-down answer brings the person back to it.
std::optional<std::filesystem::path> ChooseFileInWindow(FileChoice choice,
                                                        const QVFileDialogParams& params) {
  const bool save = choice == FileChoice::kSave;
  const std::string title = params.title && *params.title ? params.title : save ? "Save" : "Open";
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      title.c_str(), static_cast<GtkWindow*>(MainWindow()),
      save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, GTK_STOCK_CANCEL,
      GTK_RESPONSE_CANCEL, save ? GTK_STOCK_SAVE : GTK_STOCK_OPEN, GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  // Where relative answers start, as without a display.
  gtk_file_chooser_set_current_folder(chooser, std::filesystem::current_path().c_str());
  // GTK takes a suggested name only in a chooser that saves, so the initial name is left out when
  // opening.
  if (const std::string initial = Utf8Of(params.initialName); save && !initial.empty()) {
    gtk_file_chooser_set_current_name(chooser, initial.c_str());
  }
  AddFilters(chooser, params);

  std::optional<std::filesystem::path> chosen;
  // Any response but acceptance ends the loop with `chosen` still empty; the delete event that
  // ObeyStop sends to modal windows ends it that way too.
  while (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    const Owned<gchar*, g_free> name(gtk_file_chooser_get_filename(chooser));
    if (!name) continue;
    const std::filesystem::path path(name.get());
    // The refusal comes before the question about replacing, so that nobody agrees to replace a
    // file that is then refused.
    if (const auto refusal = RefusalOf(choice, path)) {
      TellRefusal(path, *refusal);
      continue;
    }
    if (save && std::filesystem::exists(path) && !MayReplace(path)) continue;
    chosen = path;
    break;
  }
  // gtk_dialog_run leaves the dialog alive after acceptance and cancelling alike, so it is
  // destroyed here.
  gtk_widget_destroy(dialog);
  return chosen;
}

}  // namespace host
