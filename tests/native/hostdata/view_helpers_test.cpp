// Device rectangles, menu items that the program adds, and the user-interface language.
#include "hostdata/view/view_helpers.h"

#include <gtest/gtest.h>

#include "foundation/host_error.h"
#include "foundation/text.h"
#include "pdf/document.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "viewer/menus.h"
#include "viewer/window.h"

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

  // The fourth procedure runs when the item leaves its menu.
  int removed = 10;
  PIQVMenuAddMenuItemWithParams(
      menu, {.name = "Tezra:Leaving", .clientData = &removed, .removed = Advance});
  const QVMenuItem leaving = menu->items.back();
  EXPECT_EQ(s_runs, 3);
  HostApplication_RemoveMenuItem(leaving);
  EXPECT_EQ(s_runs, 13);
  HostApplication_ReleaseMenu(menu);
}

class PageViews : public testing::Test {
 protected:
  ~PageViews() override { host::CloseAllWindows(); }

  QVPageView Open(int32_t page) {
    const std::string annotation = "/Annots [<< /Subtype /Square /Rect [300 250 100 200] >>]";
    PdfBuilder pdf(2);
    pdf.Page(0, annotation).Page(1, "/Rotate 90 " + annotation);
    pdf.Write(folder_ / "views.pdf");
    const QVPageView view =
        HostApplication_DocGetPageView(host::OpenFileInWindow(folder_ / "views.pdf"));
    HostApplication_PageViewGoTo(view, page);
    const PDDoc doc = HostApplication_DocGetPDDoc(view->window);
    annotation_ = HostDocument_PageGetAnnot(HostDocument_AcquirePage(doc, page), 0);
    return view;
  }

  TempFolder folder_;
  PDAnnot annotation_;
};

constexpr QSFixedRect kAnnotationRect{
    .left = 100 * kOne, .top = 250 * kOne, .right = 300 * kOne, .bottom = 200 * kOne};

TEST_F(PageViews, RectanglesGoBetweenUserAndDeviceSpace) {
  // The page is shown upright from its top left corner, y downward: 792 points high, or 612 when
  // turned a quarter.
  const struct {
    int32_t page;
    QVRect device;
  } cases[] = {
      {0, {.left = 100, .top = 542, .right = 300, .bottom = 592}},
      {1, {.left = 200, .top = 100, .right = 250, .bottom = 300}},
  };
  for (const auto& [page, device] : cases) {
    const QVPageView view = Open(page);
    EXPECT_EQ(QSFixedUserRectToQVDevRect(view, kAnnotationRect), device) << page;
    EXPECT_EQ(HostApplication_PageViewGetAnnotDeviceRect(view, annotation_), device) << page;
    EXPECT_EQ(HostApplication_PageViewDeviceRectToPage(view, &device), kAnnotationRect) << page;

    const QVRect moved{.left = 0, .top = 0, .right = 10, .bottom = 20};
    QFQVPageViewSetAnnotRect(view, annotation_, moved);
    EXPECT_EQ(HostApplication_PageViewGetAnnotDeviceRect(view, annotation_), moved) << page;
    host::CloseAllWindows();
  }
  const QVPageView view = Open(0);
  QFQVPageViewSetAnnotRect(view, annotation_, {.left = 0, .top = 0, .right = 10, .bottom = 20});
  EXPECT_EQ(HostDocument_AnnotGetRect(annotation_),
            (QSFixedRect{.left = 0, .top = 792 * kOne, .right = 10 * kOne, .bottom = 772 * kOne}));
}

TEST_F(PageViews, FramesAreDrawnInTheirColourAndTheViewKeepsItsOwn) {
  const QVPageView view = Open(0);
  const PDColorValueRec red{PDColorSpace::kRGB, {kOne, 0, 0, 0}};
  const PDColorValueRec blue{PDColorSpace::kRGB, {0, 0, kOne, 0}};
  HostApplication_PageViewSetColor(view, &blue);
  QFQVPageViewFrameAnnot(view, annotation_, red, 2, false);
  QFQVPageViewFrameAnnot(view, annotation_, red, 2, true);
  EXPECT_EQ(HostApplication_PageViewGetColor(view), blue);

  ASSERT_EQ(view->marks.size(), 2u);
  const QVRect frame{.left = 100, .top = 542, .right = 300, .bottom = 592};
  const PageViewMark& outline = view->marks[0];
  EXPECT_EQ(outline.kind, PageViewMark::Kind::kOutline);
  EXPECT_EQ(outline.rect, frame);
  EXPECT_EQ(outline.color, red);
  EXPECT_EQ(outline.lineWidth, 2);
  EXPECT_TRUE(outline.dashes.empty());
  const PageViewMark& handles = view->marks[1];
  EXPECT_EQ(handles.kind, PageViewMark::Kind::kHandles);
  EXPECT_EQ(handles.rect, frame);
  EXPECT_EQ(handles.color, red);
  EXPECT_TRUE(handles.border);
  EXPECT_FALSE(handles.thin);
}

TEST_F(PageViews, ARedrawPaintsOverWhatWasDrawnThere) {
  const QVPageView view = Open(0);
  const PDColorValueRec red{PDColorSpace::kRGB, {kOne, 0, 0, 0}};
  const QVRect elsewhere{.left = 400, .top = 10, .right = 420, .bottom = 30};
  QFQVPageViewFrameAnnot(view, annotation_, red, 2, false);
  HostApplication_PageViewDrawRectOutline(view, &elsewhere, 1, nullptr, 0);
  const QVRect overFrame{.left = 150, .top = 600, .right = 160, .bottom = 500};  // Upside down.
  HostApplication_PageViewRedraw(view, &overFrame);
  ASSERT_EQ(view->marks.size(), 1u);
  EXPECT_EQ(view->marks[0].rect, elsewhere);
  HostApplication_PageViewRedraw(view, nullptr);
  EXPECT_TRUE(view->marks.empty());

  const QVDoc window = view->window;
  EXPECT_EQ(HostApplication_DocGetNumPageViews(window), 1);
  EXPECT_EQ(HostApplication_DocGetNthPageView(window, 0), view);
  EXPECT_NE(CatchHostError([&] { HostApplication_DocGetNthPageView(window, 1); }), kNoError);
}

// The codes are compared exactly; only Japanese has the smaller size.
TEST(ViewHelpers, TheLanguageDecidesTheDefaultFontSize) {
  static const char* s_language = nullptr;
  HostApplicationTable speaking = *gHostApplicationHFT;
  speaking.GetLanguage = [] { return s_language; };
  const HostApplicationTable* const saved = std::exchange(gHostApplicationHFT, &speaking);
  const struct {
    const char* language;
    bool isCJK;
    QSFixed size;
  } cases[] = {{"ENU", false, 12 * kOne}, {"JPN", true, 0xA8000},   {"CHT", true, 12 * kOne},
               {"CHS", true, 12 * kOne},  {"KOR", true, 12 * kOne}, {"jpn", false, 12 * kOne},
               {"KO", false, 12 * kOne}};
  for (const auto& expected : cases) {
    s_language = expected.language;
    EXPECT_EQ(QFQVLanguageIsCJK(), expected.isCJK) << expected.language;
    EXPECT_EQ(QFGetDefaultFontSize(), expected.size) << expected.language;
  }
  gHostApplicationHFT = saved;
  EXPECT_FALSE(QFQVLanguageIsCJK());
}

}  // namespace
