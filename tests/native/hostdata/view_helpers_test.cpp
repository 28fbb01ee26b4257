// Device rectangles, menu items that the program adds, and the user-interface language.
#include "hostdata/view/view_helpers.h"

#include <gtest/gtest.h>

#include "foundation/text.h"
#include "tezra/host/application.h"
#include "viewer/menus.h"

namespace {

constexpr QSFixed kOne = kFixedOne;

TEST(ViewHelpers, DeviceRectanglesSaturateAndRoundHalvesUp) {
  QSFixedRect fixed;
  QVRectToFixedRect({.left = 40000, .top = -40000, .right = -32768, .bottom = 7}, fixed);
  EXPECT_EQ(
      fixed,
      (QSFixedRect{.left = INT32_MAX, .top = INT32_MIN, .right = INT32_MIN, .bottom = 7 * kOne}));
  QVRectToFixedRectWithFlip({.left = 1, .top = 2, .right = 3, .bottom = 4}, fixed);
  EXPECT_EQ(fixed,
            (QSFixedRect{.left = kOne, .top = 4 * kOne, .right = 3 * kOne, .bottom = 2 * kOne}));

  QVRect device;
  QSFixedRectRoundToQVRect(
      {.left = 5 * kOne / 2, .top = -5 * kOne / 2, .right = kOne / 3, .bottom = INT32_MAX}, device);
  EXPECT_EQ(device, (QVRect{.left = 3, .top = -2, .right = 0, .bottom = 32768}));
  EXPECT_TRUE(QFQVRectPointInRect({.left = 0, .top = 0, .right = 10, .bottom = 5}, 10, 5));
  EXPECT_FALSE(QFQVRectPointInRect({.left = 0, .top = 0, .right = 10, .bottom = 5}, 5, 6));
}

int s_runs = 0;
void Advance(void* step) { s_runs += *static_cast<int*>(step); }

TEST(ViewHelpers, MenuItemsAndSeparators) {
  const QVMenu menu = HostApplication_NewMenu("Test", "Tezra:Test", nullptr);
  int step = 3;
  PIQVMenuAddMenuItemEx(menu, "Tezra:Run", StrIDS(-1), Advance, nullptr, nullptr, nullptr, 0,
                        &step);
  PIQVMenuAddSeparator(menu, kAppendPosition);
  PIQVMenuAddMenuItemEx(menu, "\xFE\xFF\x00\x41\x20\xAC\x00", StrIDS(-1), nullptr, nullptr, nullptr,
                        nullptr, 'e', 0, kAppendPosition, nullptr);
  const CQSText dash = CQSText::FromUtf8("-");
  PIQVMenuAddMenuItemWithParams(menu, {.name = "Tezra:Named", .titleText = dash.get()});
  PIQVMenuAddMenuItemSuper(menu, "Tezra:First", StrIDS(-1), nullptr, nullptr, nullptr, nullptr, 0,
                           0, nullptr, 0, nullptr);

  ASSERT_EQ(menu->items.size(), 5);
  const auto item = [&](size_t index) { return *menu->items[index]; };
  EXPECT_EQ(item(0).name, "Tezra:First");
  EXPECT_EQ(item(1).name, "Tezra:Run");
  EXPECT_EQ(item(1).title, "Tezra:Run");
  EXPECT_EQ(std::make_pair(item(2).name, item(2).title),
            std::make_pair(std::string("Tezra:Separator"), std::string("-")));
  EXPECT_EQ(item(3).title, "A\u20AC");
  EXPECT_EQ(item(3).name, "");
  EXPECT_EQ(item(3).shortcut, 'e');
  EXPECT_EQ(item(4).name, "Tezra:Separator");

  HostApplication_ExecuteMenuItem(menu->items[1]);
  EXPECT_EQ(s_runs, 3);
  HostApplication_ReleaseMenu(menu);
}

TEST(ViewHelpers, TheLanguageDecidesTheDefaultFontSize) {
  EXPECT_FALSE(QFQVLanguageIsCJK());
  EXPECT_EQ(QFGetDefaultFontSize(), 12 * kOne);
}

}  // namespace
