// Arithmetic on fixed-point numbers and matrices. Results are rounded once, and saturate.
#include "core/fixed.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "core/error.h"
#include "core/memory.h"
#include "tezra/host/utility.h"
#include "tezra/numbers.h"

namespace host {
namespace {

struct Matrix {
  explicit Matrix(const QSFixedMatrix& m)
      : a(FixedToDouble(m.a)),
        b(FixedToDouble(m.b)),
        c(FixedToDouble(m.c)),
        d(FixedToDouble(m.d)),
        h(FixedToDouble(m.h)),
        v(FixedToDouble(m.v)) {}

  double a, b, c, d, h, v;
};

QSFixedPoint Transform(const QSFixedMatrix& matrix, QSFixedPoint point) {
  const Matrix m(matrix);
  const double x = FixedToDouble(point.h);
  const double y = FixedToDouble(point.v);
  return {NearestFixed(m.a * x + m.c * y + m.h), NearestFixed(m.b * x + m.d * y + m.v)};
}

}  // namespace

QSFixed NearestFixed(double value) { return Saturate(std::round(value * kFixedOne)); }

std::string FixedToText(QSFixed value, int maxPlaces) {
  // Five places tell any two values apart, so the loop ends there at the latest.
  for (int places = 0;; ++places) {
    const double scale = std::pow(10, places);
    // Adding 0 turns a negative zero into a plain one.
    const double rounded = std::round(FixedToDouble(value) * scale) / scale + 0.0;
    if (places >= maxPlaces || NearestFixed(rounded) == value) {
      char text[16];
      return {text, std::to_chars(text, std::end(text), rounded, std::chars_format::fixed).ptr};
    }
  }
}

void HostUtility_FixedToCString(QSFixed value, char* buffer, size_t size, int32_t maxPlaces) {
  CopyToBuffer(FixedToText(value, maxPlaces), buffer, size);
}

QSFixed HostUtility_MultiplyFixed(QSFixed a, QSFixed b) {
  return NearestFixed(FixedToDouble(a) * FixedToDouble(b));
}

QSFixed HostUtility_DivideFixed(QSFixed dividend, QSFixed divisor) {
  if (divisor == 0) return dividend < 0 ? INT32_MIN : INT32_MAX;
  return NearestFixed(static_cast<double>(dividend) / divisor);
}

void HostUtility_ConcatFixedMatrix(QSFixedMatrix* result, const QSFixedMatrix* outer,
                                   const QSFixedMatrix* inner) {
  const Matrix o(Deref(outer));
  const Matrix i(Deref(inner));
  const QSFixedPoint origin = Transform(*outer, {inner->h, inner->v});
  Deref(result) = {.a = NearestFixed(i.a * o.a + i.b * o.c),
                   .b = NearestFixed(i.a * o.b + i.b * o.d),
                   .c = NearestFixed(i.c * o.a + i.d * o.c),
                   .d = NearestFixed(i.c * o.b + i.d * o.d),
                   .h = origin.h,
                   .v = origin.v};
}

void HostUtility_InvertFixedMatrix(QSFixedMatrix* result, const QSFixedMatrix* matrix) {
  const Matrix m(Deref(matrix));
  const double determinant = m.a * m.d - m.b * m.c;
  Require(determinant != 0, "The matrix has no inverse.");
  Deref(result) = {.a = NearestFixed(m.d / determinant),
                   .b = NearestFixed(-m.b / determinant),
                   .c = NearestFixed(-m.c / determinant),
                   .d = NearestFixed(m.a / determinant),
                   .h = NearestFixed((m.c * m.v - m.d * m.h) / determinant),
                   .v = NearestFixed((m.b * m.h - m.a * m.v) / determinant)};
}

void HostUtility_TransformFixedPoint(QSFixedPoint* result, const QSFixedMatrix* matrix,
                                     const QSFixedPoint* point) {
  Deref(result) = Transform(Deref(matrix), Deref(point));
}

void HostUtility_TransformFixedRect(QSFixedRect* result, const QSFixedMatrix* matrix,
                                    const QSFixedRect* rect) {
  const auto [left, top, right, bottom] = Deref(rect);
  QSFixedRect box{.left = INT32_MAX, .top = INT32_MIN, .right = INT32_MIN, .bottom = INT32_MAX};
  for (const QSFixed h : {left, right}) {
    for (const QSFixed v : {bottom, top}) {
      const QSFixedPoint corner = Transform(Deref(matrix), {h, v});
      box = {.left = std::min(box.left, corner.h),
             .top = std::max(box.top, corner.v),
             .right = std::max(box.right, corner.h),
             .bottom = std::min(box.bottom, corner.v)};
    }
  }
  Deref(result) = box;
}

}  // namespace host
