// Alerts from the plug-in's call to standard error and back.
#include "foundation/alert.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/text.h"
#include "foundation/unix/simple_alert.h"
#include "viewer/alerts.h"
#include "viewer/answers.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Each row gives a button set, the queued answer and what both families must return for it. With
// nothing queued, the declining button is the result: OK where it stands alone, Cancel where there
// is one. "Perhaps" names no button of the Yes and No set, so that row ends in No as well. Set 9
// yields kNone from both.
TEST(Alerts, BothFamiliesTranslateTheAnswer) {
  const struct {
    int set;  // Counted from OK.
    const char* given;
    AlertAnswer answer;
    SimpleAnswer simple;
  } cases[] = {{0, nullptr, AlertAnswer::kOk, SimpleAnswer::kOk},
               {1, "ok", AlertAnswer::kOk, SimpleAnswer::kOk},
               {1, nullptr, AlertAnswer::kCancel, SimpleAnswer::kCancel},
               {2, "Yes", AlertAnswer::kYes, SimpleAnswer::kYes},
               {2, "Perhaps", AlertAnswer::kNo, SimpleAnswer::kNo},
               {3, "No", AlertAnswer::kNo, SimpleAnswer::kNo},
               {3, nullptr, AlertAnswer::kCancel, SimpleAnswer::kCancel},
               {9, nullptr, AlertAnswer::kNone, SimpleAnswer::kNone}};
  for (const auto& [set, given, answer, simple] : cases) {
    // Each of the two calls below takes one answer from the queue, so a given answer goes in
    // twice. A null one queues nothing.
    for (int i = 0; given && i < 2; ++i) host::QueueAnswer(given);
    // The first family numbers its button sets one higher than the second, hence the added 1.
    EXPECT_EQ(CQVAlertEx::Display(AlertIcon::kNote, AlertButtons(set + 1), "?"), answer) << set;
    EXPECT_EQ(mdAlertText(SimpleIcon::kError, SimpleButtons(set), "?"), simple) << set;
  }
}

TEST(Alerts, AppearOnStandardErrorAndLeaveAnswersForQuestions) {
  host::QueueAnswer("Yes");
  CaptureStderr();
  // A lone OK button asks nothing, so the queued "Yes" must still be there for the question that
  // follows. In the printed text "\r\n" has become "\n" and the escape byte U+FFFD.
  miQVAlertCodeEx(nullptr, AlertIcon::kNote, AlertButtons::kOk, IDS_JSCOMMAND_SCRIPT,
                  "a\r\n\x1B[2J", false);
  mdAlert(SimpleIcon::kWarning, SimpleButtons::kYesNo, IDS_COLUMN_STR, 4);
  EXPECT_EQ(GetCapturedStderr(),
            "Alert: Script: a\n\uFFFD[2J [OK]\nAlert: Col 4 [Yes] [No] -> Yes\n");
}

TEST(Alerts, OwnLabelsDecideWhichButtonDeclines) {
  // The label No stands in the first place, where the set itself has Yes.
  const _t_QSTextRec no{u"No"}, yes{u"Yes"}, details{u"&Details..."};
  const auto ask = [&] {
    return CQVAlert().IDisplayOld(AlertIcon::kCaution, AlertButtons::kYesNoCancel, nullptr, &no,
                                  &yes, &details, false);
  };
  // The answer matches the label without its ampersand and gives the third button. The second call
  // finds the queue empty and declines through the button labelled No, which is the first.
  host::QueueAnswer("Details...");
  EXPECT_EQ(ask(), 3);
  EXPECT_EQ(ask(), 1);
}

TEST(Alerts, HostErrorGivesNoAnswer) {
  // The raised error must end inside IDisplay and come back as kNone. Raise does not return, so
  // the lambda has to state its result type.
  host::SetAlertPresenter([](host::Alert&) -> int32_t { host::Raise(kErrorGeneral); });
  EXPECT_EQ(CQVAlertEx().IDisplay(AlertIcon::kStop, AlertButtons::kOk, IDS_YES),
            AlertAnswer::kNone);
}

}  // namespace
