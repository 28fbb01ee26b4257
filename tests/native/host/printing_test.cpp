// The host's print requests: what it checks, and what it announces around the record.
#include <gmock/gmock.h>

#include <cstring>

#include "foundation/host_error.h"
#include "foundation/notifications.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"
#include "tezra/host/utility.h"
#include "viewer/window.h"

namespace {

// Sends print requests to the host and checks the error each one gives together with the
// notifications around it. Two callbacks write to this log, and the fixture keeps them registered
// for as long as a test runs. Print() starts from the document's default settings, applies one
// change, prints, and takes the log, so that the next request starts with an empty one. A refused
// request is expected to leave the log empty, without even a "will".
std::string s_log;

void LogWillPrint(PDDoc, void*) { s_log += "will "; }
void LogDidPrint(PDDoc, QSErrorCode error, void*) { s_log += "did:" + std::to_string(error); }

class PrintRequests : public testing::Test {
 protected:
  PrintRequests() {
    RegisterNotification<Notification::kDocWillPrint>(LogWillPrint);
    RegisterNotification<Notification::kDocDidPrint>(LogDidPrint);
  }
  // Runs before folder_ is destroyed, so the windows close while their file is still there.
  ~PrintRequests() override {
    UnregisterNotification<Notification::kDocWillPrint>(LogWillPrint);
    UnregisterNotification<Notification::kDocDidPrint>(LogDidPrint);
    host::CloseAllWindows();
  }

  QVDoc Open(const PdfBuilder& pdf) {
    pdf.Write(folder_ / "a.pdf");
    return host::OpenFileInWindow(folder_ / "a.pdf");
  }

  // The error of a print with the document's settings as changed, and what was announced.
  std::pair<QSErrorCode, std::string> Print(QVDoc window, auto change) {
    QVDocPrintBlock block;
    // Gives the settings a printer record, which a change can write to through p.printer.
    block.AttachPrinter();
    EXPECT_TRUE(
        HostShell_GetDefaultPrintParams(HostApplication_DocGetPDDoc(window), &block.params));
    change(block.params);
    const QSErrorCode error =
        CatchHostError([&] { HostApplication_PrintWithParams(window, &block.params); });
    // Taken after the print, as the error was computed in the statement before.
    return {error, std::exchange(s_log, {})};
  }

  TempFolder folder_;
};

TEST_F(PrintRequests, AreAnnouncedAroundTheirRecordUnlessRefused) {
  const QVDoc window = Open(PdfBuilder(3));
  using Result = std::pair<QSErrorCode, std::string>;
  EXPECT_EQ(Print(window, [](QVDocPrintParams&) {}), Result(kNoError, "will did:0"));
  // Pages count from 0: of three pages, 2 is the last, and 3 in the next case is one too many.
  EXPECT_EQ(Print(window, [](QVDocPrintParams& p) { p.firstPage = p.lastPage = 2; }),
            Result(kNoError, "will did:0"));
  EXPECT_EQ(Print(window, [](QVDocPrintParams& p) { p.lastPage = 3; }),
            Result(kErrorNoSuchPage, ""));
  // Both pages exist, but a range that runs backwards is refused like a missing page.
  EXPECT_EQ(Print(window, [](QVDocPrintParams& p) { p.firstPage = 2, p.lastPage = 1; }),
            Result(kErrorNoSuchPage, ""));
  EXPECT_EQ(Print(window, [](QVDocPrintParams& p) { p.copies = 0; }),
            Result(kErrorBadParameter, ""));
  EXPECT_EQ(Print(window,
                  [](QVDocPrintParams& p) {
                    p.printerSelected = true;
                    std::strcpy(p.printer->name, "Nowhere");
                  }),
            Result(kErrorNoSuchPrinter, ""));
}

TEST_F(PrintRequests, OfADocumentThatForbidsPrintingAreRefused) {
  // The empty user password lets the document open without a question; what it lacks is the
  // permission to print.
  const QVDoc window = Open(PdfBuilder(1).Encrypt("", "owner", {"--print=none"}));
  EXPECT_EQ(Print(window, [](QVDocPrintParams&) {}).first, kErrorPrintingDenied);

  QVPrintRasterParams raster;
  QVPrintColorParams color;
  QVSeparationSpec spec;
  // The defaults are filled in through these pointers, so the three records must outlive seps.
  QVDocPrintSepsParams seps{.window = window, .raster = &raster, .color = &color, .spec = &spec};
  ASSERT_TRUE(HostShell_GetDefaultPrintSepsParams(HostApplication_DocGetPDDoc(window), &seps));
  EXPECT_EQ(spec.plateCount, 4u);
  EXPECT_EQ(seps.lastPage, 0);
  EXPECT_EQ(CatchHostError([&] { HostApplication_PrintSeparations(&seps); }), kErrorPrintingDenied);
  // The plates and their array were allocated by the host and belong to the caller. Each plate is
  // freed before the array that holds the pointers to them.
  for (uint32_t index = 0; index < spec.plateCount; ++index) HostUtility_Free(spec.plates[index]);
  HostUtility_Free(spec.plates);
  // Speaks for the separations alone, since Print() has already emptied the log of the first
  // request.
  EXPECT_EQ(s_log, "");
}

}  // namespace
