// Documents without a window, and paths and URLs relative to a document.
#include "pdf/document.h"

#include <gtest/gtest.h>

#include "hostdata/pdf/document_url.h"
#include "plugin/scripts/doc_flags.h"
#include "plugin/scripts/document_scripts.h"
#include "plugin/scripts/run_with_event.h"
#include "plugin/security/script_path.h"
#include "runtime/context.h"
#include "runtime/members.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/document.h"

namespace {

class WindowlessDocument : public testing::Test {
 protected:
  ~WindowlessDocument() override { host::CloseRemainingDocuments(); }

  PDDoc Open(const PdfBuilder& pdf = PdfBuilder()) {
    pdf.Write(path_);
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

  static void HandToScripts(PDDoc doc) {
    LoadDocLevelScripts(doc, /*force=*/false);
    QTZAddPDDocRefCount(doc, 1);
  }

  TempFolder folder_;
  const std::string path_ = folder_ / "document.pdf";
};

TEST_F(WindowlessDocument, ClosingSavesAndGivesUpOnlyTheScriptsReference) {
  const PDDoc doc = Open();
  EXPECT_EQ(Eval(doc, u"bringToFront(); [hidden, isInCollection]"), "true,false");
  EXPECT_EQ(Eval(doc, u"external"), "InvalidGetError");
  EXPECT_EQ(Eval(doc, u"closeDoc(true)"), "undefined");
  ASSERT_TRUE(host::IsOpen(doc));

  HandToScripts(doc);
  EXPECT_EQ(Eval(doc, u"this.baseURL = 'http://saved.test/'; closeDoc()"), "undefined");
  EXPECT_FALSE(host::IsOpen(doc));
  EXPECT_NE(ReadFile(path_).find("http://saved.test/"), std::string::npos);
}

TEST_F(WindowlessDocument, WithoutAFileHasNoAddressAndClosesThoughTheSaveFails) {
  const PDDoc doc = host::NewDocument();
  HandToScripts(doc);
  EXPECT_EQ(Eval(doc, u"JSON.stringify([path, documentFileName, URL, filesize, requiresFullSave])"),
            R"(["","","",0,true])");
  EXPECT_EQ(ComputeAbsoluteURL(doc, "a.html"), "a.html");
  EXPECT_EQ(Eval(doc, u"closeDoc()"), "RaiseError");
  EXPECT_FALSE(host::IsOpen(doc));
}

TEST_F(WindowlessDocument, HasNoViewAndNoMouse) {
  const PDDoc doc = Open();
  HandToScripts(doc);
  EXPECT_EQ(Eval(doc, u"[typeof mouseX, typeof mouseY].join()"), "undefined,undefined");
  for (const auto& [script, error] : {std::pair(u"view", "InvalidGetError"),
                                      {u"this.view = {}", "GeneralError"},
                                      {u"viewState", "InvalidGetError"},
                                      {u"this.viewState = {}", "GeneralError"}}) {
    EXPECT_EQ(Eval(doc, script), error);
  }
}

TEST_F(WindowlessDocument, ALinksScriptCannotDiscloseIt) {
  EXPECT_EQ(Eval(Open(), u"disclosed = true", {"Link", "Mouse Up"}), "NotAllowedError");
}

TEST_F(WindowlessDocument, UrlsResolveAgainstTheBaseOrElseTheFile) {
  EXPECT_EQ(ComputeAbsoluteURL(Open(), "a%20b.pdf#p"), "file://" + folder_ / "a%20b.pdf#p");

  const PDDoc doc =
      Open(PdfBuilder().Catalog("/URI << /Base " + PdfString("http://a.test/Ω/b/") + " >>"));
  const std::string longName(2000, 'x');
  EXPECT_EQ(ComputeAbsoluteURL(doc, "../" + longName), "http://a.test/%CE%A9/" + longName);
  EXPECT_EQ(ComputeAbsoluteURL(doc, "mailto:me@a.test"), "mailto:me@a.test");
}

TEST_F(WindowlessDocument, RelativePathsStartBesideIt) {
  const PDDoc doc = Open();
  const CQSText name(u"sub/../Menü.pdf");
  EXPECT_EQ(ResolveScriptPath(name).diPath(), std::filesystem::current_path() / "Menü.pdf");
  for (const char* fileSystem : {"", "unknown", "UnicodeFileSys"}) {
    const CQSPathName path = ResolveScriptPath(name, {doc, fileSystem});
    EXPECT_EQ(path.diPath(), folder_ / "Menü.pdf");
    EXPECT_EQ(path.fileSys() == HostUtility_GetAlternateFileSystem(), *fileSystem == 'U');
  }
}

}  // namespace
