// Items that the plug-in draws, drawn by the real dialog manager off the screen.
#include <gtest/gtest.h>

#include "foundation/extension.h"
#include "gtk/dialog_model.h"
#include "tezra/host/suites.h"
#include "ui/framework/item.h"
#include "ui/framework/suites.h"

namespace {

// Renders dialog items off the screen and checks their pixels, how often they were drawn and how
// many host images exist. The fixture holds one dialog, NewItem adds a host item to it, and a C++
// object is then attached to that item. RenderItem leads to the object's Draw, either straight or
// through an image, as UseImage decides.
constexpr uint32_t kRed = 0xFFFF0000;
// The red component 0x10000 is 1.0 in 16.16 fixed point, the same full red that kRed has as 0xFF
// below its alpha byte.
constexpr PDColorValueRec kRedColor{PDColorSpace::kRGB, {0x10000, 0, 0, 0}};

class Painted : public BaseWDGImageItem {
 public:
  Painted(WDGItem item, bool useImage) : BaseWDGImageItem(item, nullptr, 0), useImage_(useImage) {}

  void Draw(WDGDrawer drawer) override {
    ++draws;
    const WDGDrawerSuite* drawers = getWDGDrawer();
    drawers->SetColor(drawer, &kRedColor);
    // Since the whole bounds are filled, the first and last pixels together show whether the
    // surface has the right extent.
    drawers->FillRect(drawer, drawers->GetBoundsRect(drawer));
  }
  bool UseImage() override { return useImage_; }

  int draws = 0;

 private:
  bool useImage_;
};

class DrawnItems : public testing::Test {
 protected:
  DrawnItems()
      : dialog_(getWDGUITConversionSuite()->CreateDialog(
            HostSuites_GetPluginRef(gExtensionID), "wdgJSPrefs", 5700, 0, nullptr, nullptr, 0)) {}
  ~DrawnItems() override { getWDGDialog()->Destroy(dialog_); }

  WDGItem NewItem(WDGItemID id, WDGRect bounds) const {
    return getWDGItem()->Create(dialog_, id, kWDGUserItemType, bounds, nullptr, nullptr);
  }

  WDGDialog dialog_;
};

TEST_F(DrawnItems, AnImageItemDrawsThroughOneImageOfItsSize) {
  const WDGItem item = NewItem(WDGCode("pict"), {10, 10, 50, 30});
  ASSERT_NE(item, nullptr);
  auto* painted = new Painted(item, true);
  // Taken before the first rendering, because the image is only made when the item is drawn.
  const size_t images = host::ImageCount();

  std::vector<uint32_t> pixels = host::RenderItem(item);
  // The bounds are left, top, right and bottom: 50 - 10 by 30 - 10.
  ASSERT_EQ(pixels.size(), 40U * 20U);
  EXPECT_EQ(pixels.front(), kRed);
  EXPECT_EQ(pixels.back(), kRed);
  host::RenderItem(item);
  // The second rendering draws again but reuses the image, so the draws rise to 2 and the images
  // by just one.
  EXPECT_EQ(painted->draws, 2);
  EXPECT_EQ(host::ImageCount(), images + 1);

  // A new size makes a new image in place of the old one.
  getWDGItem()->SetBoundsRect(item, {10, 10, 60, 30});
  pixels = host::RenderItem(item);
  EXPECT_EQ(pixels.size(), 50U * 20U);
  // The last pixel lies in the ten added columns, which an image of the old width would not cover.
  EXPECT_EQ(pixels.back(), kRed);
  EXPECT_EQ(host::ImageCount(), images + 1);

  // Deleting the object removes the host item and the image.
  delete painted;
  EXPECT_EQ(getWDGDialog()->GetItem(dialog_, WDGCode("pict")), nullptr);
  EXPECT_EQ(host::ImageCount(), images);
}

TEST_F(DrawnItems, ItemsWithoutAnImageDrawStraightAndPlainOnesShowNothing) {
  const WDGItem direct = NewItem(WDGCode("drct"), {0, 0, 8, 8});
  auto* painted = new Painted(direct, false);
  const size_t images = host::ImageCount();
  EXPECT_EQ(host::RenderItem(direct).front(), kRed);
  EXPECT_EQ(painted->draws, 1);
  EXPECT_EQ(host::ImageCount(), images);

  const WDGItem plain = NewItem(WDGCode("plan"), {0, 0, 8, 8});
  new BaseWDGItem(plain, nullptr);
  // With no Draw of its own the item leaves its pixels at zero, fully transparent.
  EXPECT_EQ(host::RenderItem(plain).front(), 0U);
  // The dialog going away deletes the objects of its items.
}

}  // namespace
