// The localised strings as scripts read them.
#include "support/script_test.h"

namespace {

using TezraString = ScriptTest;

// The filter is read once, at start-up.
TEST_F(TezraString, FilterMarksTheTexts) {
  Expect({{"TezraString.IDS_YES", "Yes"}});
  Expect({{"TezraString.IDS_YES", "[Yes]"}}, {"--pref", "QVPrivate/uiStringFilter=1"});
}

}  // namespace
