// The host's windows: the order of their notifications, their actions and their closing.
#include <gmock/gmock.h>

#include "foundation/cabinet.h"
#include "foundation/host_error.h"
#include "foundation/notifications.h"
#include "pdf/document.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/data.h"
#include "tezra/host/document.h"
#include "tezra/numbers.h"
#include "tezra/owned.h"
#include "viewer/answers.h"
#include "viewer/window.h"

namespace {

// Opens documents in windows and records what happens as words in this one string, which the tests
// compare with the expected order. LoggedNotification adds the number of its notification and
// PerformNote the text and event of a Note action, both through Log. TakeLog empties the string,
// so each check sees what came after the one before. Later tests leave the log aside and ask the
// window or its page view for the page, the zoom and the view mode, or look at the saved file.
std::string s_log;

void Log(const std::string& event) { s_log += (s_log.empty() ? "" : " ") + event; }
std::string TakeLog() { return std::exchange(s_log, {}); }

// Logs each notification of the kind while it lives.
template <Notification Selector>
class LoggedNotification {
 public:
  LoggedNotification() { RegisterNotification<Selector>(kLog); }
  // A copy would unregister the procedure a second time when destroyed.
  LoggedNotification(const LoggedNotification&) = delete;
  LoggedNotification& operator=(const LoggedNotification&) = delete;
  ~LoggedNotification() { UnregisterNotification<Selector>(kLog); }

 private:
  // One constant for both calls, so that what is unregistered is what was registered. It takes
  // arguments of whatever number and type, as notifications differ in what they pass.
  static constexpr NotificationProc<Selector> kLog = [](auto...) {
    Log(std::to_string(static_cast<int>(Selector)));
  };
};

// An action that logs its text and event; the text "close" also closes its window.
std::string Note(const std::string& text, const std::string& entries = {}) {
  // The entries go into the dictionary as they are, which is how a test adds a /Next chain.
  return "<< /S /Note /Text (" + text + ") " + entries + " >>";
}

void PerformNote(void*, const PDAction* action, QVDoc window, const QVActionContext* context) {
  const std::string text = host::ObjectOf(*action).getKey("/Text").getStringValue();
  // The type and the name of the event run together, as in "a:DocOpen".
  Log(text + ':' + HostKernel_AtomToString(context->type) + HostKernel_AtomToString(context->name));
  // Closes the window in the middle of the chain that is being performed; with noSave there is no
  // question to answer.
  if (text == "close") HostApplication_CloseDoc(window, /*noSave=*/true);
}

std::string DestinationOf(int page) { return '[' + PdfBuilder::PageReference(page) + " /Fit]"; }

class Windows : public testing::Test {
 protected:
  Windows() {
    const QVActionHandlerProcs procs{.perform = PerformNote};
    HostApplication_RegisterActionHandler(&procs, nullptr, "Note", "Take a note");
  }

  // Runs before folder_ is destroyed, and also after a test that failed, so that no window is left
  // for the next one.
  void TearDown() override { host::CloseAllWindows(); }

  QVDoc Open(const PdfBuilder& pdf, const std::string& name = "a.pdf") {
    pdf.Write(folder_ / name);
    return host::OpenFileInWindow(folder_ / name);
  }

  TempFolder folder_;
};

TEST_F(Windows, OpeningAndClosingAreAnnouncedInOrder) {
  using enum Notification;
  const LoggedNotification<kDocDidOpen> opened;
  const LoggedNotification<kDocViewDidOpen> shown;
  const LoggedNotification<kFrontDocDidChange> front;
  const LoggedNotification<kDocViewWillClose> hiding;
  const LoggedNotification<kDocWillClose> closing;
  const LoggedNotification<kDocDidClose> closed;
  // The procedure is set for the whole host, so the earlier one is put back when the test ends,
  // before TearDown closes windows.
  const OnExit restore(
      [before = host::DocCloseRequestProc()] { HostShell_SetDocCloseRequestProc(before); });
  // Static, because the procedure below is a plain function pointer and can't capture a local.
  static bool refuse = true;
  HostShell_SetDocCloseRequestProc([](QVDoc window, bool* mayClose) {
    Log("request");
    // A close from within the close request is turned down and asks no second time: the log has
    // one "request" for each attempt.
    EXPECT_FALSE(HostApplication_CloseDoc(window, /*noSave=*/true));
    *mayClose = false;
    // The return value says whether mayClose counts. With true, its false keeps the window open;
    // with false, it is ignored and the window closes.
    return refuse;
  });

  const QVDoc first =
      Open(PdfBuilder().Catalog("/OpenAction" + Note("a")).Page(0, "/AA << /O" + Note("b") + ">>"));
  // The notifications come first, then the document's action, then the one of its first page.
  EXPECT_EQ(TakeLog(), "89 4 2 a:DocOpen b:PageOpen");
  const QVDoc second = Open(PdfBuilder(), "b.pdf");
  // A file that is already open gives its window again and just brings it to the front, hence the
  // single 2 at the end of the log.
  EXPECT_EQ(host::OpenFileInWindow(folder_ / "a.pdf"), first);
  EXPECT_EQ(TakeLog(), "89 4 2 2");

  EXPECT_FALSE(HostApplication_CloseDoc(first, /*noSave=*/true));
  EXPECT_EQ(HostApplication_GetActiveDoc(), first);
  refuse = false;
  EXPECT_TRUE(HostApplication_CloseDoc(first, /*noSave=*/true));
  // The refused attempt leaves one "request" and nothing more. The granted one goes on to the
  // closing, and the last 2 tells that the second window is now in front.
  EXPECT_EQ(TakeLog(), "request request 7 59 77 2");
  EXPECT_EQ(HostApplication_GetActiveDoc(), second);
  // The handle of a closed window is recognized and gives an error of its own.
  EXPECT_EQ(CatchHostError([&] { HostApplication_DocGetPDDoc(first); }), kErrorDocumentClosed);

  refuse = true;
  // Closing all windows still asks, but goes ahead against the refusal.
  host::CloseAllWindows();
  EXPECT_EQ(TakeLog(), "request 7 59 77 2");
}

TEST_F(Windows, HiddenOneIsNeverActiveAndLeavesOtherReferencesAlone) {
  const PDDoc doc = HostDocument_NewDocument();
  // A second reference keeps the document alive after the window closes, so that it can still be
  // asked about below.
  HostDocument_AcquireDocument(doc);
  const QVDocOpenParams hidden{.visible = false};
  const QVDoc window = HostApplication_OpenDocWithParams(doc, nullptr, &hidden);
  EXPECT_EQ(HostApplication_GetActiveDoc(), nullptr);
  EXPECT_EQ(HostApplication_CountDocs(), 1);
  HostApplication_CloseDoc(window, /*noSave=*/true);
  EXPECT_EQ(HostApplication_DocFromPDDoc(doc), nullptr);
}

TEST_F(Windows, ChainRunsEachActionOnceUntilTheWindowCloses) {
  PdfBuilder pdf;
  // Leads back to itself, then to "c".
  const std::string loop = pdf.AddObject(Note("b", "/Next [@self " + Note("c") + ']'));
  // No handler is registered for this type, so it logs nothing itself, but its /Next still runs.
  const std::string unknown = "<< /S /Unheard /Next " + Note("d") + " >>";
  const std::string end = Note("close", "/Next" + Note("never"));
  // The list names the loop twice and has a 7, which is no action. Followed depth first, it gives
  // a, b and c; the second loop is skipped, d comes from the unknown action, the 7 is passed over,
  // and "close" ends it all before its own /Next and the page's action.
  pdf.Catalog("/OpenAction" +
              Note("a", "/Next [" + loop + ' ' + loop + unknown + " 7 " + end + ']'));
  Open(pdf.Page(0, "/AA << /O" + Note("never") + ">>"));
  EXPECT_EQ(TakeLog(), "a:DocOpen b:DocOpen c:DocOpen d:DocOpen close:DocOpen");
  EXPECT_EQ(HostApplication_CountDocs(), 0);
}

TEST_F(Windows, PagesHaveTheirActionsAndCannotTurnForEver) {
  const auto goTo = [](const std::string& place) { return "/Next << /S /GoTo /D " + place + ">>"; };
  // The document opens at page 1, so the action of page 0 is not run. Page 2 sends the view to
  // page 3, and page 3 sends it back to 2 through a named destination.
  const QVDoc window = Open(PdfBuilder()
                                .Catalog("/OpenAction" + DestinationOf(1))
                                .Names("/Dests << /Names [(third)" + DestinationOf(2) + "] >>")
                                .Page(0, "/AA << /O" + Note("never") + ">>")
                                .Page(1, "/AA << /O" + Note("1") + "/C" + Note("1") + ">>")
                                .Page(2, "/AA << /O" + Note("2", goTo(DestinationOf(3))) + ">>")
                                .Page(3, "/AA << /O" + Note("3", goTo("(third)")) + ">>"));
  const QVPageView view = HostApplication_DocGetPageView(window);
  // Already shown, so the page's actions don't run again.
  HostApplication_PageViewGoTo(view, 1);
  EXPECT_EQ(TakeLog(), "1:PageOpen");
  HostApplication_PageViewGoTo(view, 2);
  // The turn back to page 2 is made, but its action is not run a second time, which ends the
  // circle.
  EXPECT_EQ(TakeLog(), "1:PageClose 2:PageOpen 3:PageOpen");
  EXPECT_EQ(HostApplication_PageViewGetPageNumber(view), 2);
}

TEST_F(Windows, HistoryGoesBackAndForwardOverThePagesShown) {
  const QVDoc window =
      Open(PdfBuilder().Names("/Dests << /Names [(third)" + DestinationOf(2) + "] >>"));
  const QVPageView view = HostApplication_DocGetPageView(window);
  const auto page = [&] { return HostApplication_PageViewGetPageNumber(view); };
  HostApplication_PageViewGoTo(view, 4);
  const QVDestination third{.name = "third", .nameSize = 5};
  const QVDestination fourth{.name = "fourth", .nameSize = 6};
  HostApplication_PageViewShowDestination(view, &third);
  // An unknown name fails and must leave no entry: the next step back leads to page 4, not to page
  // 2 again.
  EXPECT_NE(CatchHostError([&] { HostApplication_PageViewShowDestination(view, &fourth); }),
            kNoError);
  HostApplication_PageViewGoBack(view);
  EXPECT_EQ(page(), 4);
  HostApplication_PageViewGoBack(view);
  // One step more than there are entries, which leaves the view at page 0.
  HostApplication_PageViewGoBack(view);
  EXPECT_EQ(page(), 0);
  HostApplication_PageViewGoForward(view);
  HostApplication_PageViewGoForward(view);
  EXPECT_EQ(page(), 2);
  HostApplication_PageViewGoBack(view);
  // The view is back at page 4 with page 2 ahead of it. Going to page 1 drops what was ahead, so
  // the step forward does nothing.
  HostApplication_PageViewGoTo(view, 1);
  HostApplication_PageViewGoForward(view);
  EXPECT_EQ(page(), 1);
}

TEST_F(Windows, DevicePointsAreScaledAndTurnedBackToUserSpace) {
  const QVDoc window = Open(PdfBuilder(2).Page(1, "/Rotate 90 /CropBox [10 20 410 620]"));
  const QVPageView view = HostApplication_DocGetPageView(window);
  const auto at = [&](int32_t x, int32_t y) {
    const QSFixedPoint point = HostApplication_PageViewDevicePointToPage(view, x, y);
    return std::pair(FixedToDouble(point.h), FixedToDouble(point.v));
  };
  // Device points count down from the top left and user space up from the bottom, so the view's
  // origin is the page's height, 792.
  EXPECT_EQ(at(0, 0), std::pair(0.0, 792.0));
  HostApplication_PageViewZoomTo(view, 0, 2 * kFixedOne);
  // At twice the size 100 pixels are 50 points: 50 from the left, and 792 - 50 = 742.
  EXPECT_EQ(at(100, 100), std::pair(50.0, 742.0));

  // Shown on its side, the crop box is 600 wide and 400 high; its top left is the box's lower left.
  HostApplication_PageViewGoTo(view, 1);
  EXPECT_EQ(at(0, 0), std::pair(10.0, 20.0));
  EXPECT_EQ(at(1200, 800), std::pair(410.0, 620.0));
  // Still at twice the size, 200 pixels to the right are 100 points up the unturned page: 20 + 100
  // = 120, with the horizontal place unchanged.
  EXPECT_EQ(at(200, 0), std::pair(10.0, 120.0));
}

TEST_F(Windows, ViewsAreShownAgainWholeOrNotAtAll) {
  const QVDoc window = Open(PdfBuilder(3));
  const QVPageView view = HostApplication_DocGetPageView(window);
  QVViewDef kept;
  HostApplication_DocGetViewDef(window, &kept);
  HostApplication_PageViewGoTo(view, 2);
  HostApplication_PageViewZoomTo(view, 2, kFixedOne / 2);
  HostApplication_DocSetViewMode(window, 3);

  // Differs from the kept view in the layout alone. Its page 0 is valid, so staying on page 2
  // shows that nothing is applied before all of it is checked.
  QVViewDef bad = kept;
  bad.layoutMode = 7;
  EXPECT_NE(CatchHostError([&] { HostApplication_DocSetViewDef(window, &bad); }), kNoError);
  EXPECT_EQ(HostApplication_PageViewGetPageNumber(view), 2);
  HostApplication_DocSetViewDef(window, &kept);
  EXPECT_EQ(HostApplication_PageViewGetPageNumber(view), 0);
  EXPECT_EQ(HostApplication_PageViewGetZoom(view), kFixedOne);
  EXPECT_EQ(HostApplication_DocGetViewMode(window), 0);

  const OwnedCabinet state(HostData_NewCabinet());
  HostData_CabinetPutDouble(state.get(), "pageViewPageNum", 1);
  HostData_CabinetPutDouble(state.get(), "pageViewZoom", 1.5);
  HostData_CabinetPutInteger(state.get(), "pageViewZoomType", 3);
  // A key that the view state doesn't know is passed over without an error.
  HostData_CabinetPutText(state.get(), "somethingElse", HostData_NewText());
  HostApplication_DocSetViewState(window, state.get());
  EXPECT_EQ(HostApplication_PageViewGetPageNumber(view), 1);
  // Fitting the page's height, the zoom is the fit's: 800 pixels of a screenless view for 792
  // points.
  EXPECT_EQ(HostApplication_PageViewGetZoom(view), DoubleToFixed(800.0 / 792));
  EXPECT_EQ(HostApplication_PageViewGetZoomType(view), 3);
  // A page between two pages, and one past the last of three. Both fail and leave page 1 shown.
  for (const double page : {1.5, 3.0}) {
    HostData_CabinetPutDouble(state.get(), "pageViewPageNum", page);
    EXPECT_NE(CatchHostError([&] { HostApplication_DocSetViewState(window, state.get()); }),
              kNoError);
  }
  EXPECT_EQ(HostApplication_PageViewGetPageNumber(view), 1);
}

// Unanswered, the question is cancelled and the edited document stays open.
TEST_F(Windows, ClosingSavesChangesOnlyWhenTheUserSaysSo) {
  struct Case {
    // Null when no answer is queued.
    const char* answer;
    bool closes;
    bool saves;
  };
  for (const auto& [answer, closes, saves] :
       {Case{nullptr, false, false}, Case{"Cancel", false, false}, Case{"No", true, false},
        Case{"Yes", true, true}}) {
    SCOPED_TRACE(answer ? answer : "no answer");
    const QVDoc window = Open(PdfBuilder());
    const std::string before = ReadFile(folder_ / "a.pdf");
    // Marks the document as changed without an edit, which is enough for the question to be asked.
    HostDocument_SetFlags(HostApplication_DocGetPDDoc(window), kDocDirty);
    // Queued before the close, which asks and takes the answer within the call.
    if (answer) host::QueueAnswer(answer);
    EXPECT_EQ(HostApplication_CloseDoc(window, /*noSave=*/false), closes);
    EXPECT_EQ(ReadFile(folder_ / "a.pdf") != before, saves);
    if (!closes) {
      // If it stayed open, the next round would get this same window back instead of the newly
      // written file.
      EXPECT_TRUE(HostApplication_CloseDoc(window, /*noSave=*/true));
    }
  }
}

}  // namespace
