// Printing a document that has no window, which only the user's scripts may.
#include <gtest/gtest.h>

#include "pdf/document.h"
#include "plugin/scripts/run_with_event.h"
#include "runtime/context.h"
#include "runtime/members.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/application.h"

namespace {

class WindowlessPrinting : public testing::Test {
 protected:
  ~WindowlessPrinting() override { host::CloseRemainingDocuments(); }

  PDDoc Open() {
    PdfBuilder(3).Write(path_);
    return host::OpenDocument(path_, PasswordPrompt::kNever);
  }

  // The script's value, or the name of what it throws.
  static std::string Eval(PDDoc doc, const std::u16string& script, EventKind event = kConsoleExec) {
    const TZContext context = TZGetPrivateContext();
    const TempScope scope(context);
    const TZVal result = TZValCreate(context, kTemporary);
    RunScript(doc, u"try { " + script + u" } catch (e) { e.name }", NewEvent(context, event),
              {.result = result});
    return ValueAs<std::string>(result);
  }

  TempFolder folder_;
  const std::string path_ = folder_ / "document.pdf";
};

TEST_F(WindowlessPrinting, GoesThroughAHiddenWindowThatClosesOnEveryWayOut) {
  const PDDoc doc = Open();
  const std::pair<std::u16string, std::string> cases[] = {
      {u"print({bUI: false, nStart: 1})", "true"},
      {u"print(getPrintParams())", "true"},
      {u"print(Object.assign(getPrintParams(), {NumCopies: 0}))", "InvalidArgsError"},
      {u"print({nStart: 2, nEnd: 0})", "RaiseError"},
      {u"printSeps()", "undefined"},
      {u"printWithParams({})", "GeneralError"},
  };
  for (const auto& [script, outcome] : cases) {
    EXPECT_EQ(Eval(doc, script), outcome);
    EXPECT_EQ(HostApplication_DocFromPDDoc(doc), nullptr);
    ASSERT_TRUE(host::IsOpen(doc));
  }
}

TEST_F(WindowlessPrinting, IsRefusedToTheDocumentsOwnScripts) {
  const PDDoc doc = Open();
  EXPECT_EQ(Eval(doc, u"print()", {"Doc", "Open"}), "NotAllowedError");
  EXPECT_EQ(Eval(doc, u"printSeps()", {"Doc", "Open"}), "NotAllowedError");
  EXPECT_EQ(HostApplication_DocFromPDDoc(doc), nullptr);
}

}  // namespace
