// The catalogue of the viewer's page transitions, walked over its style handlers.
#include "hostdata/pdf/transitions.h"

#include <gtest/gtest.h>

#include <string>

#include "tezra/host/kernel.h"

namespace {

// Walks the numbered list of page transitions and looks entries up by name. Styles and their
// directions share one numbering across all handlers, and an index outside it gives the null atom,
// shown here as "(none)". Names of styles and of directions both lead to the handler of the style.
std::string NameAt(int32_t index) {
  const QSAtom name = QVAppGetNthTransitionName(index);
  return name == kNullAtom ? "(none)" : HostKernel_AtomToString(name);
}

QSAtom Atom(const char* text) { return HostKernel_AtomFromString(text); }

TEST(Transitions, CatalogueNumbersTheItemsOfAllHandlers) {
  const int32_t count = QVAppGetNumTransitions();
  ASSERT_GT(count, 20);
  EXPECT_EQ(NameAt(0), "Replace");
  EXPECT_EQ(NameAt(count - 1), "Fade");
  EXPECT_EQ(NameAt(count), "(none)");
  EXPECT_EQ(NameAt(-1), "(none)");
  EXPECT_EQ(QVAppGetNthTransitionHandler(count), nullptr);

  // A style is followed by its directions, and the last direction by none.
  const struct {
    int32_t index;
    const char* name;
    int32_t directions;
  } cases[] = {{0, "Replace", 0}, {1, "Split", 4}, {5, "SplitVerticalOut", 0}, {6, "Blinds", 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(NameAt(c.index), c.name);
    EXPECT_EQ(QVAppGetNthTransDirectionCount(c.index), c.directions) << c.name;
  }
}

TEST(Transitions, NamesLeadToTheirHandlers) {
  EXPECT_TRUE(QVAppTransitionNameIsValid(Atom("WipeUp")));
  EXPECT_TRUE(QVAppTransitionNameIsValid(Atom("Wipe")));
  EXPECT_FALSE(QVAppTransitionNameIsValid(Atom("Sideways")));
  EXPECT_FALSE(QVAppTransitionNameIsValid(kNullAtom));
  EXPECT_EQ(QVAppGetTransHandlerFromName(Atom("Sideways")), nullptr);

  // The name of a direction finds the handler of its style, the same one that a lookup by the type
  // "Wipe" returns.
  const TransitionHandler* wipe = QVAppGetTransHandlerFromName(Atom("WipeUp"));
  ASSERT_NE(wipe, nullptr);
  EXPECT_STREQ(HostKernel_AtomToString(wipe->GetTypeName(wipe)), "Wipe");
  EXPECT_EQ(HostApplication_GetTransHandlerByType(Atom("Wipe")), wipe);
  EXPECT_EQ(HostApplication_GetTransHandlerByType(Atom("Spin")), nullptr);

  // Six bytes hold five letters and the closing zero, so the name has to fit or be cut to "Split".
  char uiName[6];
  EXPECT_TRUE(QVAppGetNthTransitionUIName(2, uiName, sizeof uiName));
  EXPECT_STREQ(uiName, "Split");
  EXPECT_FALSE(QVAppGetNthTransitionUIName(QVAppGetNumTransitions(), uiName, sizeof uiName));
}

}  // namespace
