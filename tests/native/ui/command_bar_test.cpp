// The command bar and the views it is made of, worked as a user would: through the view records
// without a display, and through the widgets with one.
#include <gmock/gmock.h>
#include <gtk/gtk.h>

#include "foundation/host_error.h"
#include "foundation/text.h"
#include "native/own_process.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/shell.h"
#include "tezra/host/web_capture.h"
#include "tezra/owned.h"
#include "tezra/unicode.h"
#include "ui/views/command_bar.h"
#include "viewer/notifications.h"
#include "viewer/views.h"
#include "viewer/window.h"

namespace {

using testing::HasSubstr;
using testing::Not;

GtkWidget* FindTextView(GtkWidget* widget) {
  if (GTK_IS_TEXT_VIEW(widget)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  const Owned<GList*, g_list_free> children(gtk_container_get_children(GTK_CONTAINER(widget)));
  for (GList* item = children.get(); item; item = item->next) {
    if (GtkWidget* found = FindTextView(GTK_WIDGET(item->data))) return found;
  }
  return nullptr;
}

std::string ConsoleText() {
  const Owned<GList*, g_list_free> windows(gtk_window_list_toplevels());
  for (GList* item = windows.get(); item; item = item->next) {
    if (g_strcmp0(gtk_window_get_title(GTK_WINDOW(item->data)), "JavaScript Console") != 0)
      continue;
    GtkTextBuffer* buffer =
        gtk_text_view_get_buffer(GTK_TEXT_VIEW(FindTextView(GTK_WIDGET(item->data))));
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    return Owned<char*, g_free>(gtk_text_iter_get_text(&start, &end)).get();
  }
  return "(no console)";
}

class CommandBar : public testing::Test {
 protected:
  CommandBar() {
    host::Broadcast<Notification::kAppDidInitialize>();
    HostShell_SetPrefFlag("JSPrefs", "ConsoleOpen", true);
  }
  // The bar lives as long as the viewer; each test builds it afresh.
  ~CommandBar() override {
    host::CloseAllWindows();
    if (const QVView bar = host::FindView("Tezra:JSCommandBar")) HostBaseView_Destroy(bar);
    JSCommandBar::DestroyViews();
  }

  void Open() {
    PdfBuilder().Write(folder_ / "a.pdf");
    host::OpenFileInWindow(folder_ / "a.pdf");
  }

  // Shows the bar and finds its label, field and button.
  void Show() {
    EXPECT_STREQ(ShowCommandBarProc(), "Tezra:JSCommandBar");
    bar_ = host::FindView("Tezra:JSCommandBar");
    ASSERT_NE(bar_, nullptr);
    ASSERT_EQ(bar_->children.size(), 1U);
    const auto& row = bar_->children.front()->children;
    ASSERT_EQ(row.size(), 3U);
    label_ = row[0];
    field_ = row[1];
    go_ = row[2];
    EXPECT_EQ(go_, host::FindView("Tezra:JSCommandBarBtn"));
  }

  // What typing the text and pressing go printed and reported.
  std::pair<std::string, std::string> Go(std::u16string_view text) {
    host::TypeIntoView(field_, text);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    host::PressView(go_);
    const std::string reported = testing::internal::GetCapturedStderr();
    return {testing::internal::GetCapturedStdout(), reported};
  }

  TempFolder folder_;
  QVView bar_ = nullptr;
  QVView label_ = nullptr;
  QVView field_ = nullptr;
  QVView go_ = nullptr;
};

TEST_F(CommandBar, RunsScriptsInTheFrontDocumentAndOpensWebAddresses) {
  Open();
  Show();
  EXPECT_TRUE(HostBaseView_IsVisible(go_));
  EXPECT_EQ(label_->text, u"Address: ");
  EXPECT_EQ(go_->icon->name, "go.png");

  // A script runs with the document as its scope, and its variables stay in the document.
  EXPECT_EQ(Go(u"var typed = 6; console.println(this.documentFileName)").first, "a.pdf\n");
  host::TypeIntoView(field_, u"console.println(typed * 7)");
  testing::internal::CaptureStdout();
  host::ExecuteView(field_);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "42\n");

  // Only an http or https address goes to web capture.
  EXPECT_THAT(Go(u"HTTPS://example.org/a b").second,
              HasSubstr("Capture HTTPS://example.org/a b as a new document (recorded"));
  EXPECT_THAT(Go(u"ftp://example.org/").second, HasSubstr("SyntaxError"));

  // A click on the label switches to scripts, where an address is a labelled comment.
  host::ClickView(label_);
  EXPECT_EQ(label_->text, u"Script: ");
  EXPECT_THAT(Go(u"https://example.org/").second, Not(HasSubstr("Capture")));
  host::ClickView(label_);
  EXPECT_EQ(label_->text, u"Address: ");

  // Shown again, it is the same bar.
  Show();
  EXPECT_EQ(Go(u"console.println(typed)").first, "6\n");
}

TEST_F(CommandBar, WithoutWebCaptureEverythingIsAScript) {
  const HostWebCaptureTable* webCapture = std::exchange(gHostWebCaptureHFT, nullptr);
  Open();
  Show();
  EXPECT_EQ(label_->text, u"Script: ");
  host::ClickView(label_);
  EXPECT_EQ(label_->text, u"Script: ");
  const auto [printed, reported] = Go(u"https://example.org/\nconsole.println('ran')");
  EXPECT_EQ(printed, "ran\n");
  EXPECT_THAT(reported, Not(HasSubstr("Capture")));
  gHostWebCaptureHFT = webCapture;
}

TEST_F(CommandBar, ViewsThatTheViewerDestroysLeaveTheirWrappersHarmless) {
  Show();
  HostBaseView_Destroy(bar_);
  EXPECT_EQ(host::FindView("Tezra:JSCommandBarBtn"), nullptr);
  JSCommandBar::QVPBViewExecuteProc(nullptr, nullptr);
  JSCommandBar::DestroyViews();
  // Shown again, the bar is built again.
  Show();
  EXPECT_EQ(Go(u"console.println('again')").first, "again\n");

  CQVContainerView outer(nullptr, "outer");
  CQVComboBoxView field(outer.GetView());
  HostBaseView_Destroy(outer.GetView());
  EXPECT_EQ(field.GetView(), nullptr);
  CQSText text(std::u16string_view(u"kept"));
  field.GetText(text.get());
  EXPECT_EQ(text.Units(), u"kept");
  EXPECT_FALSE(field.IsVisible());
}

TEST_F(CommandBar, ViewsAskTheirParentsAndControllers) {
  CQVTableContainerView table(nullptr, "table");
  table.SetNumColumns(2);
  table.SetGutters(4, 2);
  CQVStaticTextView label(table.GetView());
  label.SetText(CQSText(std::u16string_view(u"Name")).get());
  CQVComboBoxView field(table.GetView());
  CQVPropertyButtonView button(table.GetView());

  // Two columns: the button starts the second row, below the label.
  QVRect labelPlace{};
  QVRect fieldPlace{};
  QVRect buttonPlace{};
  label.GetParentRect(&labelPlace);
  field.GetParentRect(&fieldPlace);
  button.GetParentRect(&buttonPlace);
  EXPECT_EQ(fieldPlace.left, labelPlace.right + 4);
  EXPECT_EQ(buttonPlace.left, labelPlace.left);
  EXPECT_EQ(buttonPlace.top, fieldPlace.bottom + 2);

  // A view at the top waits to be shown; those inside follow their parents.
  EXPECT_TRUE(field.IsSetVisible());
  EXPECT_FALSE(field.IsVisible());
  table.Show(true);
  table.Enable(false);
  EXPECT_TRUE(field.IsVisible());
  EXPECT_FALSE(field.IsEnabled());
  EXPECT_TRUE(field.IsSetEnabled());
  table.Enable(true);

  // The focus goes to the first view that takes it, unless a controller says no.
  table.SetFocus();
  EXPECT_TRUE(field.HasFocus());
  EXPECT_TRUE(table.DescendentHasFocus());
  table.SetFocusController(&label);
  label.SetDecideFocusProc([](QVView, QVFocusReason, void*) { return false; }, nullptr);
  button.SetFocus(QVFocusReason::kClick);
  EXPECT_FALSE(button.HasFocus());
  EXPECT_TRUE(label.CanDecideFocus());

  // A view cannot move into itself, and the table holds what moves into it.
  CQVContainerView inner(table.GetView());
  EXPECT_EQ(CatchHostError([&] { table.Reparent(inner); }), kErrorBadParameter);
  EXPECT_EQ(inner.GetParent(), table.GetView());
  EXPECT_EQ(table.GetParent(), nullptr);
}

TEST_F(CommandBar, WidgetsRunWhatTheUserTypes) {
  if (!StartGuiInOwnProcess()) return;
  Open();
  Show();
  GtkWidget* window = gtk_widget_get_toplevel(bar_->widget);
  ASSERT_TRUE(gtk_widget_get_visible(window));
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(window)), "Command Bar");
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label_->inner)), "Address: ");
  gchar* stock = nullptr;
  gtk_image_get_stock(GTK_IMAGE(gtk_button_get_image(GTK_BUTTON(go_->widget))), &stock, nullptr);
  EXPECT_STREQ(stock, GTK_STOCK_GO_FORWARD);

  // Return and the go button run it; the console window shows what it printed.
  gtk_entry_set_text(GTK_ENTRY(field_->inner), "console.println(this.documentFileName)");
  gtk_widget_activate(field_->inner);
  gtk_button_clicked(GTK_BUTTON(go_->widget));
  EXPECT_EQ(ConsoleText(), "a.pdf\na.pdf\n");

  HostComboBoxView_Append(field_, CQSText(std::u16string_view(u"first")).get());
  HostComboBoxView_SetSelection(field_, 0);
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(field_->inner)), "first");
  HostBaseView_Show(bar_, false);
  EXPECT_FALSE(gtk_widget_get_visible(window));
}

}  // namespace
