// Quadrilaterals of text in reading order, merged into runs, and as PDF arrays.
#include "hostdata/pdf/quads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "foundation/host_error.h"
#include "foundation/str_class.h"
#include "pdf/cos_document.h"
#include "pdf/document.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/document.h"
#include "tezra/owned.h"

namespace {

// Checks how the library orders text quads, joins them into runs, stores them in PDF arrays and
// takes them from a page's text selection. The boxes come from Word in points, scaled to
// fixed-point numbers, and Turned gives slanted ones. The first tests work on plain vectors of
// quads. Those of the fixture write a small PDF, open it and select words by index, so expected
// places there follow from where the builder puts the text.
constexpr QSFixed kOne = kFixedOne;

// An upright box of text, in points.
QSFixedQuad Word(double left, double bottom, double right, double top) {
  // Rounding to the nearest unit keeps a coordinate within half a unit of the asked value, where a
  // plain cast would cut towards zero.
  const auto f = [](double points) { return static_cast<QSFixed>(std::lround(points * kOne)); };
  // The vertical axis points up, so the top corners take the larger number: Word(1, 2, 3, 4) has
  // its top left at (1, 4) and its bottom right at (3, 2).
  return {.tl = {f(left), f(top)},
          .tr = {f(right), f(top)},
          .bl = {f(left), f(bottom)},
          .br = {f(right), f(bottom)}};
}

// The same turned counter-clockwise about the origin.
QSFixedQuad Turned(const QSFixedQuad& quad, double degrees) {
  const double angle = degrees * M_PI / 180;
  // Each corner is rounded by itself, so a slanted box is a rectangle only to within a unit.
  // Expected values should therefore turn the same box by the same angle, not be worked out
  // another way.
  const auto turn = [&](QSFixedPoint p) {
    return QSFixedPoint{
        static_cast<QSFixed>(std::lround(p.h * std::cos(angle) - p.v * std::sin(angle))),
        static_cast<QSFixed>(std::lround(p.h * std::sin(angle) + p.v * std::cos(angle)))};
  };
  // The values go in by position, which relies on the members being declared as tl, tr, bl, br.
  return {turn(quad.tl), turn(quad.tr), turn(quad.bl), turn(quad.br)};
}

TEST(Quads, ReadingOrderForEachRotation) {
  const QSFixedQuad left = Word(10, 100, 50, 110);
  const QSFixedQuad right = Word(60, 100, 90, 110);
  const QSFixedQuad above = Word(70, 200, 90, 210);
  FixedQuadVector quads{right, left, above};
  // At rotation 0 higher lines come first and then smaller left edges: above at 200, then left at
  // 10 and right at 60, both at 100.
  FixedQuadVectorXYSort(quads, 0);
  EXPECT_EQ(quads, (FixedQuadVector{above, left, right}));
  // Angles outside the four quarter turns fall back to the order of 0. In particular 450 is not
  // reduced to 90, which would have put above last.
  for (const int16_t rotation : {-90, 450}) {
    FixedQuadVector other{right, left, above};
    FixedQuadVectorXYSort(other, rotation);
    EXPECT_EQ(other, quads) << rotation;
  }
  // At 90 the horizontal position rises (10, 60, 70) and at 270 it falls. At 180 the lower line
  // comes first and is read from right to left.
  const std::pair<int16_t, FixedQuadVector> turned[] = {
      {90, {left, right, above}}, {180, {right, left, above}}, {270, {above, right, left}}};
  for (const auto& [rotation, expected] : turned) {
    FixedQuadVector other{right, left, above};
    FixedQuadVectorXYSort(other, rotation);
    EXPECT_EQ(other, expected) << rotation;
  }

  // The general order takes lines with a tolerance of a sixteenth of the height.
  const QSFixedQuad lower = Word(0, 99.5, 8, 109.5);
  // The boxes are 10 high, so the tolerance is 0.625. The tops differ by 0.5, which counts as one
  // line, and the left edges 0 and 60 decide.
  EXPECT_TRUE(_s_FixedQuadLess(lower, right));
  EXPECT_FALSE(_s_FixedQuadLess(right, lower));
  EXPECT_TRUE(_s_FixedQuadLess(above, lower));
  EXPECT_TRUE(_s_FixedQuadLess(Turned(above, 30), Turned(right, 30)));
  // Turning by 30 degrees lifts the top left of right to about 125 points and that of left to
  // about 100. Left still comes first, so lines are followed along the slant and not across the
  // page.
  EXPECT_TRUE(_s_FixedQuadLess(Turned(left, 30), Turned(right, 30)));
}

// With a tolerance, a may share a line with b and b with c while a and c do not. Such an order is
// not one std::sort may be given, so this checks that no quad is lost or doubled.
TEST(Quads, TheGeneralSortKeepsEveryQuadWhateverItsOrder) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> position(0, 100);
  FixedQuadVector quads;
  for (int i = 0; i < 300; ++i) {
    const double x = position(random), y = position(random);
    // Heights run from 3 to 8 points and angles from 0 to 0.2 degrees, so the 300 boxes crowd a
    // small square with many near ties.
    quads.push_back(
        Turned(Word(x, y, x + 5, y + 3 + position(random) / 20), position(random) / 500));
  }
  FixedQuadVector sorted = quads;
  FixedQuadVectorSort(sorted);
  // A strict order without tolerance brings both lists into one sequence, so the comparison is
  // about their contents and not about the order the general sort chose.
  const auto key = [](const QSFixedQuad& q) { return std::tie(q.tl.h, q.tl.v, q.br.h, q.br.v); };
  const auto byKey = [&](const QSFixedQuad& a, const QSFixedQuad& b) { return key(a) < key(b); };
  std::ranges::sort(quads, byKey);
  FixedQuadVector same = sorted;
  std::ranges::sort(same, byKey);
  EXPECT_EQ(same, quads);
}

TEST(Quads, NeighboursOnALineBecomeOneRun) {
  // The gap of 2 points is small against the height of 10, so the two merge into the box around
  // both.
  FixedQuadVector near{Word(0, 0, 40, 10), Word(42, 0, 60, 10)};
  FixedQuadVectorGlomQuads(near, 0);
  EXPECT_EQ(near, (FixedQuadVector{Word(0, 0, 60, 10)}));

  // A gap of 12 points is wider than the line is high, and an overlap of a single point, as in the
  // next case, also keeps two words apart.
  FixedQuadVector far{Word(0, 0, 40, 10), Word(52, 0, 60, 10)};
  FixedQuadVectorGlomQuads(far, 0);
  EXPECT_EQ(far.size(), 2);
  FixedQuadVector overlapping{Word(0, 0, 40, 10), Word(39, 0, 60, 10)};
  FixedQuadVectorGlomQuads(overlapping, 0);
  EXPECT_EQ(overlapping.size(), 2);
  // At 180 the text runs to the left, so the word at 42 comes first and the gap to the next is
  // again 2.
  FixedQuadVector before{Word(42, 0, 60, 10), Word(0, 0, 40, 10)};
  FixedQuadVectorGlomQuads(before, 180);
  EXPECT_EQ(before, (FixedQuadVector{Word(0, 0, 60, 10)}));

  // A column of text on a page turned a quarter, the upper part first or the lower one.
  for (const int16_t rotation : {90, 270}) {
    FixedQuadVector column{Word(0, 20, 10, 60), Word(0, 0, 10, 18)};
    FixedQuadVectorGlomQuads(column, rotation);
    EXPECT_EQ(column, (FixedQuadVector{Word(0, 0, 10, 60)})) << rotation;
    // The vector was merged in place, so it is filled anew before being reversed; this time the
    // lower part comes first.
    std::ranges::reverse(column = {Word(0, 20, 10, 60), Word(0, 0, 10, 18)});
    FixedQuadVectorGlomQuads(column, rotation);
    EXPECT_EQ(column, (FixedQuadVector{Word(0, 0, 10, 60)})) << rotation;
  }

  // At any angle, up to three quarters of the height apart; a word within another is absorbed.
  FixedQuadVector slanted{Turned(Word(0, 0, 40, 10), 20), Turned(Word(47, 0, 60, 10), 20),
                          Turned(Word(50, 0, 55, 10), 20), Turned(Word(69, 0, 80, 10), 20)};
  FixedQuadVectorGlom(slanted);
  ASSERT_EQ(slanted.size(), 2);
  EXPECT_EQ(slanted[0].tl, Turned(Word(0, 0, 40, 10), 20).tl);
  // The right end stays at 60, since the absorbed word ends earlier, at 55.
  EXPECT_EQ(slanted[0].tr, Turned(Word(47, 0, 60, 10), 20).tr);
}

TEST(Quads, CornersCentresAndArrays) {
  QSFixedQuad shuffled{
      .tl = {10 * kOne, 0}, .tr = {0, 10 * kOne}, .bl = {10 * kOne, 10 * kOne}, .br = {0, 0}};
  QSFixedQuad sorted = shuffled;
  FixedQuadSortCornersByAngle(sorted);
  EXPECT_EQ(sorted, Word(0, 0, 10, 10));
  // This is the box after half a turn, each name on the corner opposite its own, while the one
  // above has its names mixed.
  QSFixedQuad normalized{
      .tl = {10 * kOne, 0}, .tr = {0, 0}, .bl = {10 * kOne, 10 * kOne}, .br = {0, 10 * kOne}};
  QSFixedQuadQuickNormalize(normalized);
  EXPECT_EQ(normalized, Word(0, 0, 10, 10));

  QSFixedPoint center;
  // Coordinates this large test that adding up the four corners does not overflow on the way to
  // their mean.
  const QSFixed big = 30000 * kOne;
  FixedQuadCenter(center, {{big, big}, {big, big}, {big, big}, {big, big}});
  EXPECT_EQ(center, (QSFixedPoint{big, big}));

  _t_CosDoc document;
  const CosObj array = HostObjects_NewArray(&document, kDirect);
  // Writing starts at index 1 of an empty array, so index 0 is filled with null. The eight numbers
  // take 1 to 8, which leaves 9 and 10 for the point.
  CosArrayFromFixedQuad(array, 1, Word(1, 2, 3, 4));
  CosArrayFromFixedPoint(array, 9, {kOne / 2, -kOne});
  EXPECT_EQ(host::ObjectOf(array).unparse(), "[ null 1 4 3 4 1 2 3 2 0.5 -1 ]");
  QSFixedQuad quad;
  CosArrayToFixedQuad(array, 1, quad);
  EXPECT_EQ(quad, Word(1, 2, 3, 4));
  QSFixedPoint point;
  CosArrayToFixedPoint(array, 9, point);
  EXPECT_EQ(point, (QSFixedPoint{kOne / 2, -kOne}));
  QSFixedQuad untouched = Word(5, 5, 6, 6);
  // Eight numbers from index 4 would reach index 11, but the array ends at 10. The failure must
  // leave the target as it was, not half filled.
  EXPECT_NE(CatchHostError([&] { CosArrayToFixedQuad(array, 4, untouched); }), kNoError);
  EXPECT_EQ(untouched, Word(5, 5, 6, 6));
}

// The bytes of a record of UTF-16 text with only ASCII characters, as ASCII.
std::string AsciiOf(TZConstStr text) {
  EXPECT_EQ(text->encoding, TZEncoding::kUnicode);
  // The length is passed because every second byte of such text is zero and would end a C string.
  const std::string bytes(text->buffer, text->length);
  EXPECT_TRUE(bytes.starts_with("\xFE\xFF"));
  std::string ascii;
  // Starts after the byte order mark and reads the high byte first; a record holding just the mark
  // gives an empty result.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    EXPECT_EQ(bytes[i], 0);
    ascii += bytes[i + 1];
  }
  return ascii;
}

class TextSelections : public testing::Test {
 protected:
  // Documents are closed in the body, before the members are destroyed, so the folder with their
  // files is still there.
  ~TextSelections() override { host::CloseRemainingDocuments(); }

  // The selection belongs to the fixture, and the returned handle is valid only until the next
  // call, which destroys it.
  PDTextSelect Select(const PdfBuilder& pdf, int32_t first, int32_t count) {
    const std::string path = folder_ / ("text" + std::to_string(files_++) + ".pdf");
    pdf.Write(path);
    const PDDoc doc = host::OpenDocument(path, PasswordPrompt::kNever);
    selection_.reset(HostDocument_CreatePageTextSelect(doc, 0, first, count));
    return selection_.get();
  }

  TempFolder folder_;
  int files_ = 0;
  Owned<PDTextSelect, HostDocument_TextSelectDestroy> selection_;
};

TEST_F(TextSelections, GiveTheirWordsQuadsRunsAndText) {
  // Nine words are asked for but the page has five, so the count is an upper limit.
  const PDTextSelect selection = Select(PdfBuilder(1).Text(0, "Hello big world\nNext line"), 0, 9);
  FixedQuadVector quads;
  PDTextSelectToFixedQuadVector(selection, quads);
  ASSERT_EQ(quads.size(), 5u);
  // The page's text starts at (72, 720) in 12 points.
  EXPECT_NEAR(quads[0].bl.h, 72 * kOne, kOne);
  // The bottom gets a wider margin than the left edge because a word's box may reach below the
  // baseline.
  EXPECT_NEAR(quads[0].bl.v, 720 * kOne, 4 * kOne);
  EXPECT_GT(quads[0].tl.v, quads[0].bl.v);
  EXPECT_LT(quads[3].tl.v, quads[0].bl.v);

  // Each line becomes one run, the first line first, whatever the rotation.
  for (const int16_t rotation : {0, 90}) {
    FixedQuadVector glommed;
    EXPECT_EQ(&PDTextSelectToGlommedFixedQuadVector(selection, glommed, rotation), &glommed);
    ASSERT_EQ(glommed.size(), 2u) << rotation;
    EXPECT_EQ(glommed[0].tl, quads[0].tl);
    EXPECT_EQ(glommed[0].br, quads[2].br);
    EXPECT_EQ(glommed[1].tl, quads[3].tl);
    EXPECT_EQ(glommed[1].br, quads[4].br);
  }

  // Line ends that the page gives as CR LF come out as CR, and the record's old text goes.
  CTZStr text("old", TZEncoding::kPdfDoc);
  PDTextSelectToTZStr(selection, text.get());
  EXPECT_EQ(AsciiOf(text.get()), "Hello big world\rNext line\r");

  // This ends the first selection; the quads taken from it are values and stay usable.
  const PDTextSelect part = Select(PdfBuilder(1).Text(0, "Hello big world"), 1, 1);
  PDTextSelectToTZStr(part, text.get());
  // A word brings the space that follows it.
  EXPECT_EQ(AsciiOf(text.get()), "big ");
  // Word 5 does not exist on a page of one word, which gives an empty selection that can still be
  // read.
  const PDTextSelect none = Select(PdfBuilder(1).Text(0, "Hello"), 5, 1);
  PDTextSelectToTZStr(none, text.get());
  EXPECT_EQ(AsciiOf(text.get()), "");
  quads.clear();
  PDTextSelectToFixedQuadVector(none, quads);
  EXPECT_TRUE(quads.empty());
}

}  // namespace
