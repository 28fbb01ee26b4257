// The dialog that asks for one line of text.
#include "ui/dialogs/response.h"

#include "foundation/local_strings.h"
#include "ui/framework/dialog.h"
#include "ui/framework/suites.h"
#include "ui/framework/utils.h"

namespace {

// Asks one question in a modal dialog and hands back the typed line. The caller's request supplies
// the texts and flags, and validation writes the answer straight into the caller's string. The
// label beside the field takes another way: it is put into the local strings before the dialog is
// built and emptied after the run.
constexpr char kLayoutName[] = "wdgResponse";
constexpr uint32_t kLayout = 6200;
constexpr uint32_t kLayoutWithNotice = 6250;
constexpr WDGItemID kQuestionItem = WDGCode("ques");
constexpr WDGItemID kAnswerItem = WDGCode("rsps");
constexpr WDGItemID kNoticeFrame = WDGCode("ctx1");
constexpr WDGItemID kNoticeItem = WDGCode("secu");
// The label beside the field shows this string, which each dialog sets anew.
constexpr char kLabelKey[] = "Tezra/Dialogs/Response/EmptyLabel";
// A long question scrolls rather than pushing the buttons off the screen.
constexpr int32_t kLongestQuestion = 360;

class CResponseWDGDialog : public CQorvWDGDialog {
 public:
  CResponseWDGDialog(const ResponseRequest& request, CQSText& answer)
      : request_(request), answer_(answer) {}

  void InitSelf() override {
    WDGUtils::SetQSText(handle(), request_.title);
    WDGUtils::SetTextAndResize(Item(kQuestionItem), request_.question, {}, false, true,
                               kLongestQuestion);
    WDGItem field = Item(kAnswerItem);
    if (request_.password && field) {
      const WDGItemSuite* items = getWDGItem();
      // The bounds must be read before the field is destroyed. The password field takes the same
      // place and the same ID, so Validate finds it just as it would the plain one.
      const WDGRect bounds = items->GetBoundsRect(field);
      items->Destroy(field);
      field = items->Create(handle(), kAnswerItem, kWDGPasswordType, bounds, nullptr, nullptr);
    }
    WDGUtils::SetQSText(field, request_.defaultAnswer);
    if (field) {
      // The range is meant to cover the whole default answer without measuring it, so that typing
      // replaces it.
      getWDGItem()->SetSelectionRange(field, 0, 64000);
      getWDGItem()->Activate(field, true);
    }
    for (const WDGItemID id : {kNoticeFrame, kNoticeItem}) {
      // The test on the item lets one loop serve both layouts, whether or not they hold the
      // notice.
      if (const WDGItem item = Item(id)) getWDGItem()->Show(item, request_.securityNotice);
    }
  }

  // Never refuses; the answer loses the white space around it.
  bool Validate() override {
    CQSText typed = WDGUtils::GetQSText(Item(kAnswerItem));
    typed.stripSpaces();
    typed.ensure();
    answer_ = std::move(typed);
    return true;
  }

  void DestroySelf() override {}

 private:
  // Both references belong to the caller of WDGDisplayResponse and must last until the modal run
  // ends.
  const ResponseRequest& request_;
  CQSText& answer_;
};

}  // namespace

bool WDGDisplayResponse(const ResponseRequest& request, CQSText& answer) {
  const CQSText label(request.label);
  miAddLocalString(kLabelKey, label.Utf8().c_str());
  CResponseWDGDialog dialog(request, answer);
  const uint32_t layout = request.securityNotice ? kLayoutWithNotice : kLayout;
  // Closing by anything but the OK item counts as a refusal.
  const bool accepted = dialog.RunModal(kLayoutName, layout) == kWDGOKItem;
  miAddLocalString(kLabelKey, "");
  return accepted;
}
