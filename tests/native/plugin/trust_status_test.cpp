// The message bar of a document whose scripts are held back, and enabling them once or always.
#include <gmock/gmock.h>

#include "core/cabinet.h"
#include "core/preferences.h"
#include "plugin/scripts/doc_flags.h"
#include "plugin/security/document_trust.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/host/shell.h"
#include "viewer/alerts.h"
#include "viewer/answers.h"
#include "viewer/idle.h"
#include "viewer/menus.h"
#include "viewer/message_bar.h"
#include "viewer/notifications.h"
#include "viewer/window.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TrustStatus : public testing::Test {
 protected:
  TrustStatus() {
    HostShell_SetPrefFlag("JSPrefs", "EnableJS", false);
    host::Broadcast<Notification::kAppDidInitialize>();
    PdfBuilder().Script("a", "var ran = true").Write(path_);
  }
  ~TrustStatus() override { host::CloseAllWindows(); }

  QVDoc Open() const { return host::OpenFileInWindow(path_); }

  static bool RanScripts(QVDoc window) {
    const PDDoc doc = window->doc;
    return TZDocScriptsTrustedForDisabledJS(doc) && !TZJavaScriptDisabledForDoc(doc);
  }

  // Presses a button of the window's bar; answers the items of its menu, if it has one.
  static std::vector<QVMenuItem> Press(QVDoc window, const char* name) {
    const host::MessageBar* bar = host::MessageBarOf(window);
    EXPECT_NE(bar, nullptr);
    if (!bar) return {};
    const QVToolButton button =
        HostApplication_GetToolButtonByName(bar->toolBar, HostKernel_AtomFromString(name));
    host::PressToolButton(button);
    return button->menu ? button->menu->items : std::vector<QVMenuItem>();
  }

  // Chooses an item of the Options menu, and lets the idle procedures reopen the document.
  static QVDoc Choose(QVDoc window, const char* item) {
    for (const QVMenuItem option : Press(window, "Tezra:ShowJavaScriptOptions")) {
      if (option->name == item) HostApplication_ExecuteMenuItem(option);
    }
    host::RunDueIdleProcs(host::IdleClock::now() + std::chrono::hours(1));
    return host::ActiveWindow();
  }

  TempFolder folder_;
  const std::filesystem::path path_ = folder_ / "a.pdf";
};

TEST_F(TrustStatus, TheBarOffersToEnableJavaScriptOnceForTheNextOpening) {
  const QVDoc window = Open();
  ASSERT_FALSE(RanScripts(window));
  const host::MessageBar* bar = host::MessageBarOf(window);
  ASSERT_NE(bar, nullptr);
  EXPECT_THAT(bar->description, HasSubstr("JavaScript is currently disabled"));
  EXPECT_EQ(host::VisibleLabels(bar->toolBar), "Options, Help");

  std::vector<std::string> options;
  for (const QVMenuItem item : Press(window, "Tezra:ShowJavaScriptOptions")) {
    options.push_back(item->name);
  }
  EXPECT_THAT(options, ElementsAre("Tezra:EnableJSOnce", "Tezra:EnableJSAlways"));

  const QVDoc reopened = Choose(window, "Tezra:EnableJSOnce");
  EXPECT_FALSE(host::IsOpen(window));
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(RanScripts(reopened));
  EXPECT_EQ(host::MessageBarOf(reopened), nullptr);

  HostApplication_CloseDoc(reopened, true);
  EXPECT_FALSE(RanScripts(Open()));
}

TEST_F(TrustStatus, EnablingOnceCountsOnlyForTheOpeningThatItAskedFor) {
  // The user keeps the window: asked to save its changes first, closes the question.
  const QVDoc kept = Open();
  HostDocument_SetFlags(kept->doc, kDocDirty);
  host::SetAlertPresenter([](host::Alert&) { return 0; });
  EXPECT_EQ(Choose(kept, "Tezra:EnableJSOnce"), kept);
  host::SetAlertPresenter(host::PresentAlertOnStandardError);
  EXPECT_FALSE(RanScripts(kept));
  HostApplication_CloseDoc(kept, true);
  EXPECT_FALSE(RanScripts(Open()));
  host::CloseAllWindows();

  // The user closes the window before the document could be opened again.
  const QVDoc closed = Open();
  for (const QVMenuItem option : Press(closed, "Tezra:ShowJavaScriptOptions")) {
    if (option->name == "Tezra:EnableJSOnce") HostApplication_ExecuteMenuItem(option);
  }
  HostApplication_CloseDoc(closed, true);
  host::RunDueIdleProcs(host::IdleClock::now() + std::chrono::hours(1));
  EXPECT_FALSE(RanScripts(Open()));
}

TEST_F(TrustStatus, EnablingAlwaysAddsTheDocumentToTheTrustedFolders) {
  // An entry under "2" already: the new one must not take its place.
  host::Cabinet folders;
  folders.EnsureCabinet("AlwaysTrustedForJavaScript").Put("2", host::TextValue("/elsewhere"));
  host::SetPreference("TrustManager", "TrustedFolders", host::BoxedCabinet(folders));

  const QVDoc reopened = Choose(Open(), "Tezra:EnableJSAlways");
  EXPECT_TRUE(RanScripts(reopened));
  HostApplication_CloseDoc(reopened, true);
  EXPECT_TRUE(RanScripts(Open()));

  const auto* stored =
      std::get_if<host::BoxedCabinet>(host::FindPreference("TrustManager", "TrustedFolders"));
  ASSERT_NE(stored, nullptr);
  const host::Cabinet* list = stored->get()->FindCabinet("AlwaysTrustedForJavaScript");
  ASSERT_NE(list, nullptr);
  EXPECT_THAT(list->Keys(), ElementsAre("2", "3"));
  EXPECT_EQ(host::Utf8Of(list->Find<host::BoxedText>("3")->get()), path_.string());
}

TEST_F(TrustStatus, ABlackListedDocumentCanOnlyBeClosed) {
  const QVDoc window = Open();
  TZSetDocScriptsBlackListed(window->doc, true);
  TZSetDocClosingCancelled(window->doc, true);
  HostShell_UpdateDocStatus(window);
  const host::MessageBar* bar = host::MessageBarOf(window);
  ASSERT_NE(bar, nullptr);
  EXPECT_THAT(bar->description, HasSubstr("disabled for security reasons. Choose Close Document"));
  EXPECT_EQ(host::VisibleLabels(bar->toolBar), "Help, Close Document");

  Press(window, "Tezra:SCloseDocument");
  EXPECT_TRUE(host::IsOpen(window));
  host::RunDueIdleProcs(host::IdleClock::now() + std::chrono::hours(1));
  EXPECT_FALSE(host::IsOpen(window));
}

// Only a document that requires JavaScript and was granted it counts as needing it.
TEST_F(TrustStatus, ADeclinedRequirementDoesNotCountAsOneThatNeedsJavaScript) {
  const auto open = [&](const char* answer) {
    const std::filesystem::path path = folder_ / (std::string(answer) + ".pdf");
    PdfBuilder().Catalog("/Requirements [<< /S /EnableJavaScripts >>]").Write(path);
    host::QueueNamedAnswer(std::string("This document requires JavaScripts=") + answer);
    return host::OpenFileInWindow(path);
  };
  testing::internal::CaptureStderr();
  open("No");
  EXPECT_FALSE(DoesAnyOpenDocRequireEnableJS());
  open("Yes");
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(DoesAnyOpenDocRequireEnableJS());
}

}  // namespace
