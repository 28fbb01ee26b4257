// Selecting a word of a page in the document's window, which keeps the selection.
#include <gtest/gtest.h>

#include "core/atom.h"
#include "plugin/scripts/run_with_event.h"
#include "runtime/context.h"
#include "runtime/members.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "viewer/notifications.h"
#include "viewer/window.h"

namespace {

class WordSelection : public testing::Test {
 protected:
  // The classes are registered when the application has started.
  static void SetUpTestSuite() { host::Broadcast<Notification::kAppDidInitialize>(); }
  ~WordSelection() override { host::CloseAllWindows(); }

  QVDoc Open(const PdfBuilder& pdf) {
    pdf.Write(path_);
    return host::OpenFileInWindow(path_);
  }

  static std::string Eval(QVDoc window, const std::u16string& script) {
    const TZContext context = TZGetPrivateContext();
    const TempScope scope(context);
    const TZVal result = TZValCreate(context, kTemporary);
    RunScript(HostApplication_DocGetPDDoc(window), u"try { " + script + u" } catch (e) { e.name }",
              NewEvent(context, kConsoleExec), {.result = result});
    return ValueAs<std::string>(result);
  }

  // The text of what the window has selected, as Latin-1.
  static std::string Selected(QVDoc window) {
    if (host::TextOf(HostApplication_DocGetSelectionType(window)) != "Text") return "(none)";
    std::string text;
    HostDocument_TextSelectEnumTextUnicode(
        static_cast<PDTextSelect>(HostApplication_DocGetSelection(window)),
        [](const char* bytes, size_t size, void* data) {
          for (size_t i = 1; i < size; i += 2) *static_cast<std::string*>(data) += bytes[i];
          return true;
        },
        &text);
    return text;
  }

  TempFolder folder_;
  const std::string path_ = folder_ / "words.pdf";
};

TEST_F(WordSelection, TheWordBecomesTheWindowsSelectionAndItsPageIsShown) {
  const QVDoc window = Open(PdfBuilder(2).Text(1, "Hello, world!\n(see page 2)"));
  EXPECT_EQ(Selected(window), "(none)");
  EXPECT_EQ(Eval(window, u"selectPageNthWord(1, 3, false); pageNum"), "1");
  EXPECT_EQ(Selected(window), "page ");
  EXPECT_EQ(Eval(window, u"selectPageNthWord(1, 1, false); selectPageNthWord(1, 5)"), "null");
  EXPECT_EQ(Selected(window), "world!\r\n");
  EXPECT_EQ(Eval(window, u"selectPageNthWord(0, 0, false); pageNum"), "0");
  EXPECT_EQ(Selected(window), "Page ");
}

TEST_F(WordSelection, APageActionMaySelectAnotherWordOnTheWay) {
  const QVDoc window =
      Open(PdfBuilder(2)
               .Text(1, "Hello, world!\n(see page 2)")
               .Page(1, "/AA << /O " + JavaScriptAction("selectPageNthWord(1, 0, false)") + " >>"));
  EXPECT_EQ(Eval(window, u"selectPageNthWord(1, 3); pageNum"), "1");
  EXPECT_EQ(Selected(window), "Hello, ");
}

}  // namespace
