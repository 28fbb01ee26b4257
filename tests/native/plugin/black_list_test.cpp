// What the black list answers the trust manager, whoever asks it about a member.
#include "plugin/security/black_list.h"

#include <gtest/gtest.h>

#include "core/preferences.h"
#include "runtime/upcalls.h"
#include "tezra/host/auxiliary.h"

namespace {

class BlackList : public testing::Test {
 protected:
  BlackList() {
    host::OverridePreference("FeatureLockdown/JavaScriptPerms/BlackList=App.viewerType|Doc.saveAs");
    JSBlackListInit();
  }
  ~BlackList() override { UnregisterJavaScriptTrustManagerActionHandler(); }

  static bool IsAllowed(const char* object, const char* member) {
    const CQSText objectName = CQSText::FromUtf8(object);
    const CQSText memberName = CQSText::FromUtf8(member);
    const TrustMemberData names{objectName.get(), memberName.get()};
    return HostAuxiliary_TrustManagerQuery(nullptr, TrustAction::kUseMember, &names);
  }
};

TEST_F(BlackList, RefusesListedAndNamelessMembersOnly) {
  const struct {
    const char* object;
    const char* member;
    bool allowed;
  } cases[] = {
      {"App", "viewerType", false}, {"Doc", "saveAs", false},
      {"App", "platform", true},    {"Util", "printf", true},
      {"Doc", "viewerType", true},  {"", "viewerType", false},
      {"App", "", false},           {"", "", false},
  };
  for (const auto& expected : cases) {
    EXPECT_EQ(IsAllowed(expected.object, expected.member), expected.allowed)
        << expected.object << "." << expected.member;
    // The check on each access to a member asks the same, and refuses a nameless one itself.
    EXPECT_EQ(IsJSPropUnSafe(expected.object, expected.member), !expected.allowed)
        << expected.object << "." << expected.member;
  }
}

}  // namespace
