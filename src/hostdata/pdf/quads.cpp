// Quadrilaterals of text. Sums of coordinates are made in 64 bits, where 32 could overflow.
#include "hostdata/pdf/quads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "foundation/geometry.h"
#include "foundation/host_error.h"
#include "foundation/str_class.h"
#include "tezra/host/document.h"
#include "tezra/host/utility.h"
#include "tezra/numbers.h"

namespace {

// Baselines that differ by more than this, in radians, belong to different runs of text.
constexpr double kAngleTolerance = 0.01;
// How far from level a right-angle run may be, just under 8 points.
constexpr QSFixed kLevelTolerance = 0x7FFFF;
// The widest gap between words of one run, as a part of their height.
constexpr QSFixed kWordGap = 0xC000;
constexpr QSFixed kSixteen = 16 * kFixedOne;

// The vertical difference comes first, as in atan2, so the answer is in radians and tells all four
// directions apart: a run to the right gives 0, one straight up about 1.571.
double AngleOf(QSFixed dv, QSFixed dh) {
  return std::atan2(static_cast<float>(dv), static_cast<float>(dh));
}

// Measures the top edge, from tl to tr, so it depends on the corners being named in reading
// direction. The same box with its ends swapped reads as turned by half a circle.
double BaselineAngle(const QSFixedQuad& quad) {
  return AngleOf(quad.tr.v - quad.tl.v, quad.tr.h - quad.tl.h);
}

// Turns points so that two baselines of these angles lie level.
class Leveller {
 public:
  // Turns by minus the mean of the two angles. With both at a quarter circle, theta is about
  // -1.571, c about 0 and s about -1, and the point (0, 10) lands near (10, 0). Afterwards h runs
  // along the text and v across it.
  Leveller(double first, double second) {
    const double theta = -(first + second) / 2;
    const QSFixed c = Saturate(std::cos(theta) * kFixedOne + 0.5);
    const QSFixed s = Saturate(std::sin(theta) * kFixedOne + 0.5);
    matrix_ = {.a = c, .b = s, .c = -s, .d = c, .h = 0, .v = 0};
  }
  QSFixedPoint operator()(const QSFixedPoint& point) const {
    QSFixedPoint turned;
    HostUtility_TransformFixedPoint(&turned, &matrix_, &point);
    return turned;
  }

 private:
  QSFixedMatrix matrix_;
};

int64_t Distance(QSFixed a, QSFixed b) { return std::abs(int64_t{a} - b); }

// The limit is inclusive and holds for each pair by itself: a difference of 0x7FFFF passes, one of
// exactly 8 points, 0x80000, does not.
bool Level(std::initializer_list<std::pair<QSFixed, QSFixed>> pairs) {
  return std::ranges::all_of(
      pairs, [](const auto& pair) { return Distance(pair.first, pair.second) <= kLevelTolerance; });
}

// Both bounds are strict. Boxes that touch or overlap have a gap of zero or less and are not
// merged, nor are boxes a full height apart.
bool IsGap(int64_t gap, int64_t height) { return gap > 0 && gap < height; }

// True when B was merged into A.
bool GlomQuadsHorizontal(QSFixedQuad& a, const QSFixedQuad& b) {
  const int64_t height = Distance(a.tl.v, a.br.v);
  // The first four pairs check that each box is itself level, the last two that both share a top
  // and a bottom line. A box that is merely tilted is refused here.
  if (!Level({{a.tl.v, a.tr.v},
              {a.bl.v, a.br.v},
              {b.tl.v, b.tr.v},
              {b.bl.v, b.br.v},
              {a.tl.v, b.tl.v},
              {a.bl.v, b.bl.v}})) {
    return false;
  }
  // B stands to the left of A. Top and bottom edges must both show the gap: with a height of 12, A
  // starting at 100 and B ending at 95 leave 5, which merges.
  if (IsGap(int64_t{a.tl.h} - b.tr.h, height) && IsGap(int64_t{a.bl.h} - b.br.h, height)) {
    // Only the left corners move, so A now covers both boxes and the space between them.
    a.tl = b.tl;
    a.bl = b.bl;
    return true;
  }
  if (IsGap(int64_t{b.tl.h} - a.tr.h, height) && IsGap(int64_t{b.bl.h} - a.br.h, height)) {
    a.tr = b.tr;
    a.br = b.br;
    return true;
  }
  return false;
}

// The counterpart for text that runs up or down the page: h and v change roles, and the line's
// height is measured across h.
bool GlomQuadsVertical(QSFixedQuad& a, const QSFixedQuad& b) {
  const int64_t height = Distance(a.tl.h, a.br.h);
  if (!Level({{a.tl.h, a.bl.h},
              {a.tr.h, a.br.h},
              {b.tl.h, b.bl.h},
              {b.tr.h, b.br.h},
              {a.tl.h, b.tl.h},
              {a.tr.h, b.tr.h}})) {
    return false;
  }
  // B lies below A, since v grows upwards, so A takes over B's bottom corners.
  if (IsGap(int64_t{a.bl.v} - b.tl.v, height) && IsGap(int64_t{a.br.v} - b.tr.v, height)) {
    a.bl = b.bl;
    a.br = b.br;
    return true;
  }
  if (IsGap(int64_t{b.bl.v} - a.tl.v, height) && IsGap(int64_t{b.br.v} - a.tr.v, height)) {
    a.tl = b.tl;
    a.tr = b.tr;
    return true;
  }
  return false;
}

// Expects B to follow A in reading order, because A can only grow at its right end; its left
// corners are never changed.
bool GlomQuadPair(QSFixedQuad& a, const QSFixedQuad& b) {
  const double alphaA = BaselineAngle(a);
  const double alphaB = BaselineAngle(b);
  if (std::abs(alphaB - alphaA) > kAngleTolerance) return false;
  const Leveller level(alphaA, alphaB);
  const QSFixedPoint aTr = level(a.tr), aBr = level(a.br);
  const QSFixedPoint bTl = level(b.tl), bTr = level(b.tr), bBl = level(b.bl);
  // The gap is three quarters of the smaller height, taken where the boxes meet. Heights of 12 and
  // 10 allow 7.5. The heights must come out positive, so tops have to lie above bottoms once
  // levelled.
  const QSFixed gap = HostUtility_MultiplyFixed(kWordGap, std::min(aTr.v - aBr.v, bTl.v - bBl.v));
  // Only too wide a space refuses the pair. Unlike the right-angle merges, this one accepts boxes
  // that touch or overlap.
  if (int64_t{aTr.h} + gap < bTl.h) return false;
  // A sixteenth of the gap is the most the two tops, or the two bottoms, may differ: 7.5 gives
  // about 0.47 points.
  const QSFixed tolerance = HostUtility_DivideFixed(gap, kSixteen);
  if (Distance(aTr.v, bTl.v) > tolerance || Distance(aBr.v, bBl.v) > tolerance) return false;
  // When B ends within A there is nothing to extend. The pair still counts as merged, so B is
  // dropped.
  if (aTr.h < bTr.h) {
    a.tr = b.tr;
    a.br = b.br;
  }
  return true;
}

template <class Merge>
void GlomNeighbours(FixedQuadVector& quads, Merge merge) {
  // The index stays put after a merge, so the grown box is tried against its next neighbour: A
  // takes in B, then AB is compared with C. Only neighbours are compared, which makes the order of
  // the vector matter. Adding 1 to i rather than taking 1 from the size keeps an empty vector from
  // wrapping around.
  size_t i = 0;
  while (i + 1 < quads.size()) {
    if (merge(quads[i], quads[i + 1])) {
      quads.erase(quads.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    } else {
      ++i;
    }
  }
}

// A merge sort that only ever takes from one of two runs, so it ends in bounds and keeps every
// element whatever the comparator answers.
template <class Less>
void SoundSort(FixedQuadVector& quads, Less less) {
  FixedQuadVector buffer(quads.size());
  // Runs double in length with each pass: five elements take passes of width 1, 2 and 4.
  for (size_t width = 1; width < quads.size(); width *= 2) {
    for (size_t start = 0; start < quads.size(); start += 2 * width) {
      // The bounds are clamped for the last runs. With five elements and width 2, the start at 4
      // gives middle and end 5, so the single element is just copied.
      const size_t middle = std::min(start + width, quads.size());
      const size_t end = std::min(start + 2 * width, quads.size());
      size_t left = start, right = middle, out = start;
      while (left < middle && right < end) {
        // The right element goes first only when it is strictly less, so equal ones keep their
        // order.
        buffer[out++] = less(quads[right], quads[left]) ? quads[right++] : quads[left++];
      }
      while (left < middle) buffer[out++] = quads[left++];
      while (right < end) buffer[out++] = quads[right++];
    }
    // The result of each pass goes back into the vector before the next one reads it; both have
    // the same size.
    quads.swap(buffer);
  }
}

}  // namespace

void FixedQuadCenter(QSFixedPoint& center, const QSFixedQuad& quad) {
  // The mean is rounded to the nearest unit, halves away from zero: corners at 0, 3, 0 and 3 sum
  // to 6 and give 2.
  const auto mean = [](int64_t a, int64_t b, int64_t c, int64_t d) {
    return Saturate(std::round(static_cast<double>(a + b + c + d) / 4));
  };
  center = {mean(quad.tl.h, quad.tr.h, quad.bl.h, quad.br.h),
            mean(quad.tl.v, quad.tr.v, quad.bl.v, quad.br.v)};
}

void FixedQuadSortCornersByAngle(QSFixedQuad& quad) {
  QSFixedPoint center;
  FixedQuadCenter(center, quad);
  struct Corner {
    QSFixedPoint point;
    double angle;
  };
  std::array<Corner, 4> corners;
  const QSFixedPoint points[] = {quad.tl, quad.tr, quad.bl, quad.br};
  for (size_t i = 0; i < corners.size(); ++i) {
    // Seen from the centre, an upright box has bl at about -2.36, br at -0.79, tr at 0.79 and tl
    // at 2.36, which is the order the sort produces.
    corners[i] = {points[i], AngleOf(points[i].v - center.v, points[i].h - center.h)};
  }
  // Angles closer than a thousandth of a radian count as one.
  std::ranges::stable_sort(corners, [](const Corner& a, const Corner& b) {
    // Comparing whole thousandths keeps this a proper ordering, which a test of the difference
    // against a tolerance would not be.
    return static_cast<int64_t>(a.angle * 1000.0) < static_cast<int64_t>(b.angle * 1000.0);
  });
  quad = {.tl = corners[3].point,
          .tr = corners[2].point,
          .bl = corners[0].point,
          .br = corners[1].point};
}

void QSFixedQuadQuickNormalize(QSFixedQuad& quad) {
  // Both ends are swapped together, so each left corner keeps its partner above or below. The
  // second test then looks at the corners as this one left them.
  if (quad.bl.h > quad.br.h) {
    std::swap(quad.tl, quad.tr);
    std::swap(quad.bl, quad.br);
  }
  if (quad.bl.v > quad.tl.v) {
    std::swap(quad.tl, quad.bl);
    std::swap(quad.tr, quad.br);
  }
}

// Higher lines come first because v grows upwards. Tops that differ by a single unit already count
// as different lines.
bool _s_FixedQuadLess0(const QSFixedQuad& a, const QSFixedQuad& b) {
  return a.tl.v != b.tl.v ? a.tl.v > b.tl.v : a.tl.h < b.tl.h;
}

// On a page turned by 90 degrees the lines follow each other with growing h, and each line runs
// with growing v.
bool _s_FixedQuadLess90(const QSFixedQuad& a, const QSFixedQuad& b) {
  return a.tr.h != b.tr.h ? a.tr.h < b.tr.h : a.tr.v < b.tr.v;
}

bool _s_FixedQuadLess180(const QSFixedQuad& a, const QSFixedQuad& b) {
  return a.br.v != b.br.v ? a.br.v < b.br.v : a.br.h > b.br.h;
}

bool _s_FixedQuadLess270(const QSFixedQuad& a, const QSFixedQuad& b) {
  return a.bl.h != b.bl.h ? a.bl.h > b.bl.h : a.bl.v > b.bl.v;
}

bool _s_FixedQuadLess(const QSFixedQuad& a, const QSFixedQuad& b) {
  const double alphaA = BaselineAngle(a);
  const double alphaB = BaselineAngle(b);
  if (std::abs(alphaB - alphaA) > kAngleTolerance) return alphaA < alphaB;
  const Leveller level(alphaA, alphaB);
  const QSFixedPoint aTl = level(a.tl), aBl = level(a.bl);
  const QSFixedPoint bTl = level(b.tl), bBl = level(b.bl);
  // Tops within a sixteenth of the smaller height share a line. At height 16 that is 1 point, so
  // 700 matches 699.2 and 699.2 matches 698.4, yet 700 does not match 698.4.
  const QSFixed tolerance =
      HostUtility_DivideFixed(std::min(aTl.v - aBl.v, bTl.v - bBl.v), kSixteen);
  if (Distance(aTl.v, bTl.v) <= tolerance) return aTl.h < bTl.h;
  return aTl.v > bTl.v;
}

// The four comparators used here are exact, so the standard sort's demand for a strict weak order
// is met.
void FixedQuadVectorXYSort(FixedQuadVector& quads, int16_t rotation) {
  switch (rotation) {
    case 90:
      std::ranges::sort(quads, _s_FixedQuadLess90);
      break;
    case 180:
      std::ranges::sort(quads, _s_FixedQuadLess180);
      break;
    case 270:
      std::ranges::sort(quads, _s_FixedQuadLess270);
      break;
    default:
      std::ranges::sort(quads, _s_FixedQuadLess0);
      break;
  }
}

void FixedQuadVectorSort(FixedQuadVector& quads) { SoundSort(quads, _s_FixedQuadLess); }

void FixedQuadVectorGlomQuads(FixedQuadVector& quads, int16_t rotation) {
  // Any rotation that is no multiple of 180 takes the vertical merge, -90 included.
  if (rotation % 180 != 0) {
    GlomNeighbours(quads, GlomQuadsVertical);
  } else {
    GlomNeighbours(quads, GlomQuadsHorizontal);
  }
}

// Needs the quadrilaterals in the order of FixedQuadVectorSort, since only neighbours are tried.
void FixedQuadVectorGlom(FixedQuadVector& quads) { GlomNeighbours(quads, GlomQuadPair); }

void CosArrayToFixedPoint(CosObj array, int32_t index, QSFixedPoint& point) {
  // The later element is read first and both go through locals, so a failed read leaves the point
  // as it was.
  const QSFixed v = HostObjects_GetFixedValue(HostObjects_ArrayGet(array, index + 1));
  const QSFixed h = HostObjects_GetFixedValue(HostObjects_ArrayGet(array, index));
  point = {h, v};
}

void CosArrayToFixedQuad(CosObj array, int32_t index, QSFixedQuad& quad) {
  QSFixedQuad read;
  QSFixed* fields[] = {&read.tl.h, &read.tl.v, &read.tr.h, &read.tr.v,
                       &read.bl.h, &read.bl.v, &read.br.h, &read.br.v};
  for (int32_t i = 7; i >= 0; --i) {
    *fields[i] = HostObjects_GetFixedValue(HostObjects_ArrayGet(array, index + i));
  }
  quad = read;
}

void CosArrayFromFixedPoint(CosObj array, int32_t index, const QSFixedPoint& point) {
  const CosDoc document = HostObjects_GetDocument(array);
  HostObjects_ArrayPut(array, index, HostObjects_NewFixed(document, kDirect, point.h));
  HostObjects_ArrayPut(array, index + 1, HostObjects_NewFixed(document, kDirect, point.v));
}

void CosArrayFromFixedQuad(CosObj array, int32_t index, const QSFixedQuad& quad) {
  const CosDoc document = HostObjects_GetDocument(array);
  const QSFixed values[] = {quad.tl.h, quad.tl.v, quad.tr.h, quad.tr.v,
                            quad.bl.h, quad.bl.v, quad.br.h, quad.br.v};
  for (int32_t i = 7; i >= 0; --i) {
    HostObjects_ArrayPut(array, index + i, HostObjects_NewFixed(document, kDirect, values[i]));
  }
}

namespace {

bool AddSelectionQuadProc(const QSFixedQuad& quad, void* vector) {
  QSFixedQuad& copy = static_cast<FixedQuadVector*>(vector)->emplace_back(quad);
  if (copy.tl.h > copy.tr.h && copy.tl.v > copy.bl.v) std::swap(copy.tl, copy.br);
  return true;
}

// Appends UTF-16BE bytes to a record of UTF-16 text; an odd last byte is dropped.
bool AppendSelectionTextProc(const char* bytes, size_t size, void* record) {
  std::string marked = "\xFE\xFF";
  marked.append(bytes, size & ~size_t{1});
  // UTF-16 text contains single zero bytes, as in 00 41 for "A", so its end is marked by two of
  // them.
  marked.append(2, '\0');
  TZStrCat(static_cast<TZStr>(record), marked.c_str());
  return true;
}

}  // namespace

void PDTextSelectToFixedQuadVector(PDTextSelect selection, FixedQuadVector& quads) {
  HostDocument_TextSelectEnumQuads(selection, AddSelectionQuadProc, &quads);
}

FixedQuadVector& PDTextSelectToGlommedFixedQuadVector(PDTextSelect selection,
                                                      FixedQuadVector& quads, int16_t) {
  // Quadrilaterals already in the vector are kept, and are sorted and merged along with the new
  // ones.
  PDTextSelectToFixedQuadVector(selection, quads);
  FixedQuadVectorSort(quads);
  FixedQuadVectorGlom(quads);
  return quads;
}

void PDTextSelectToTZStr(PDTextSelect selection, TZStr text) {
  // Starts from the bare byte order mark, which drops the old text and makes the record Unicode
  // before pieces are appended. An empty selection leaves just that.
  TZStrSetBytesWithSize(text, "\xFE\xFF", TZEncoding::kUnicode, 2);
  CatchHostError(
      [&] { HostDocument_TextSelectEnumTextUnicode(selection, AppendSelectionTextProc, text); });
  CTZStr crlf("\r\n", TZEncoding::kDetect), cr("\r", TZEncoding::kDetect);
  TZStrReplace(text, crlf.get(), cr.get());
}
