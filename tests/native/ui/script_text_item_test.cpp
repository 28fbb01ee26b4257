// The editor's text item as keys reach it: Tab and Shift-Tab on carets and selections.
#include "ui/dialogs/script_text_item.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/extension.h"
#include "gtk/dialog_model.h"
#include "tezra/host/suites.h"
#include "tezra/unicode.h"
#include "ui/framework/suites.h"
#include "ui/framework/utils.h"

namespace {

class ScriptTextItem : public testing::Test {
 protected:
  ScriptTextItem()
      : dialog_(getWDGUITConversionSuite()->CreateDialog(
            HostSuites_GetPluginRef(gExtensionID), "wdgJSEdit", 6100, 0, nullptr, nullptr, 0)),
        text_(getWDGDialog()->GetItem(dialog_, WDGCode("text"))),
        item_(std::make_unique<CJSEditTextItem>(
            text_, nullptr, getWDGDialog()->GetItem(dialog_, WDGCode("stat")))) {}
  ~ScriptTextItem() override {
    item_.reset();
    getWDGDialog()->Destroy(dialog_);
  }

  // Presses the key on the text, selected from `start` to `end`; answers the text and selection
  // afterwards, as "text [start, end]".
  std::string Press(const std::u16string& text, int32_t start, int32_t end, bool shift) {
    getWDGItem()->SetTextW(text_, text.c_str());
    getWDGItem()->SetSelectionRange(text_, start, end);
    host::Track(*dialog_, text_,
                {.action = kWDGKeyStroke,
                 .virtualKey = kWDGKeyTab,
                 .modifiers = shift ? kWDGModifierShift : 0});
    int32_t s = 0;
    int32_t e = 0;
    getWDGItem()->GetSelectionRange(text_, &s, &e);
    return ToUtf8(host::TextOf(*text_)) + " [" + std::to_string(s) + ", " + std::to_string(e) + "]";
  }

  WDGDialog dialog_;
  WDGItem text_;
  std::unique_ptr<CJSEditTextItem> item_;
};

TEST_F(ScriptTextItem, TabIndentsAndShiftTabOutdentsByFourSpaces) {
  const struct {
    std::u16string text;
    int32_t start, end;
    bool shift;
    std::string expected;
  } cases[] = {
      {u"", 0, 0, false, "     [4, 4]"},
      {u"ab", 1, 1, false, "a    b [5, 5]"},
      {u"ab\ncd", 1, 4, false, "    ab\n    cd [0, 13]"},
      // A selection that ends at the start of a line takes that line too.
      {u"ab\ncd", 0, 3, false, "    ab\n    cd [0, 13]"},
      {u"\n  x\n      y", 0, 12, true, "\nx\n  y [0, 6]"},
      {u"      y", 2, 7, true, "  y [0, 3]"},
      // With only a caret, Shift-Tab deletes nothing and moves back at most to the line's start.
      {u"      y", 6, 6, true, "      y [2, 2]"},
      {u"ab\n  cd", 5, 5, true, "ab\n  cd [3, 3]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Press(c.text, c.start, c.end, c.shift), c.expected)
        << ToUtf8(c.text) << " " << c.start << "-" << c.end << (c.shift ? " shift" : "");
  }
}

}  // namespace
