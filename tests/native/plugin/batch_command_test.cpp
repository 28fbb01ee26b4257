// The batch command "JavaScript" as a viewer's sequence sees it: how it describes itself and its
// script, and what its work answers.
#include <gmock/gmock.h>

#include <string>

#include "core/atom.h"
#include "core/cabinet.h"
#include "core/error.h"
#include "gtk/gui.h"
#include "native/own_process.h"
#include "plugin/scripts/batch_command.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/application.h"
#include "viewer/answers.h"
#include "viewer/menus.h"
#include "viewer/window.h"

namespace {

using testing::Pointee;

class BatchCommand : public testing::Test {
 protected:
  ~BatchCommand() override {
    host::SetCommandDocument(command_, nullptr);
    host::CloseAllWindows();
  }

  // The setup's script "2" is given only where it is not null.
  void SetScript(std::string_view script, const char* setup = nullptr) const {
    host::Cabinet params;
    params.Put("ScriptCode", host::TextValue(script));
    if (setup) params.Put("2", host::TextValue(setup));
    handler_.setParams(command_, &params);
  }

  // The script that the command keeps once its editor was shown and accepted as it stood.
  std::string AcceptedScript() const {
    host::QueueAnswer("OK");
    testing::internal::CaptureStderr();
    EXPECT_EQ(handler_.showDialog(command_), CommandStatus::kDone);
    testing::internal::GetCapturedStderr();
    host::Cabinet params;
    handler_.getParams(command_, &params);
    return TextAt(params, "ScriptCode");
  }

  static std::string TextAt(const host::Cabinet& cabinet, const char* key) {
    const auto* text = cabinet.Find<host::BoxedText>(key);
    return text ? host::Utf8Of(text->get()) : "(none)";
  }

  std::string Description(host::Cabinet props) const {
    handler_.getProps(command_, &props);
    const host::Cabinet* description = props.FindCabinet("ParamsDesc");
    return description ? TextAt(*description, "2") : "(none)";
  }

  const QVCommand command_ = HostApplication_FindCommand(host::AtomOf("JavaScript"));
  const QVCommandHandlerRec& handler_ = host::HandlerOf(command_);
};

TEST_F(BatchCommand, DescribesItselfAndTheFirstLineOfItsScript) {
  SetScript("var a = 1;\rvar b = 2;");
  host::Cabinet all;
  handler_.getProps(command_, &all);
  EXPECT_EQ(TextAt(all, "GenericTitle"), "Execute JavaScript");
  EXPECT_EQ(TextAt(all, "Title"), "Execute JavaScript");
  EXPECT_EQ(TextAt(all, "GroupTitle"), "JavaScript");
  for (const char* key : {"CanBatch", "CanShowDialog", "CanDescribeParams"}) {
    EXPECT_THAT(all.Find<bool>(key), Pointee(true)) << key;
  }
  EXPECT_EQ(Description({}), "Script: var a = 1;");

  // New parameters make a new description; asked for some properties, it refreshes those alone.
  SetScript("second();\nthird();");
  host::Cabinet some;
  some.Put("ParamsDesc", host::TextValue("old"));
  EXPECT_EQ(Description(some), "Script: second();");
  handler_.getProps(command_, &some);
  EXPECT_EQ(some.Find("Title"), nullptr);
}

TEST_F(BatchCommand, ANewScriptStartsFromATemplateAndTheHandlerIsInstalledOnce) {
  SetScript("");
  EXPECT_EQ(AcceptedScript(), "/* Put script title here */\n");

  EXPECT_FALSE(host::Try([] { EXPECT_TRUE(JSInstallJSCommand()); }));
  EXPECT_EQ(&host::HandlerOf(command_), &handler_);
}

// Only a command set up in a document's window, which needs a display, edits its setup's script.
TEST_F(BatchCommand, SetUpInAWindowItEditsTheScriptOfItsSetup) {
  if (RanInOwnProcess()) return;
  const TempFolder folder;
  PdfBuilder(1).Write(folder / "a.pdf");
  host::SetCommandDocument(command_, host::OpenFileInWindow(folder / "a.pdf")->doc);
  SetScript("old();", "setup();");
  EXPECT_EQ(AcceptedScript(), "old();");
  host::StartGui();
  SetScript("old();", "setup();");
  EXPECT_EQ(AcceptedScript(), "setup();");
  SetScript("old();");
  EXPECT_EQ(AcceptedScript(), "/* Put script title here */\n");
}

// An error leaves the return code as the run began it, so only the script stops the sequence.
TEST_F(BatchCommand, WorkGoesOnUnlessTheScriptSetsItsReturnCodeFalse) {
  const TempFolder folder;
  PdfBuilder(1).Write(folder / "a.pdf");
  host::SetCommandDocument(command_, host::OpenFileInWindow(folder / "a.pdf")->doc);
  const auto work = [&](std::string_view script) {
    SetScript(script);
    return handler_.work(command_);
  };
  EXPECT_EQ(work("event.rc = event.type + '/' + event.name == 'Batch/Exec'"), CommandStatus::kGoOn);
  EXPECT_EQ(work("event.rc = false"), CommandStatus::kStop);
  EXPECT_EQ(work("event.rc = false; null.x"), CommandStatus::kStop);
  EXPECT_EQ(work("null.x"), CommandStatus::kGoOn);
  EXPECT_EQ(work(""), CommandStatus::kGoOn);
}

}  // namespace
