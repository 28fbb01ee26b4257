// A page's rotation and boxes, and the matrix from its user space to the page as it is shown.
#include <qpdf/QPDFPageObjectHelper.hh>

#include "core/error.h"
#include "core/fixed.h"
#include "pdf/document.h"
#include "pdf/page_geometry.h"
#include "pdf/walk.h"
#include "tezra/host/document.h"
#include "tezra/numbers.h"
#include "viewer/notifications.h"

namespace host {
namespace {

// Letter size, for a page without a usable media box.
constexpr Box kDefaultMediaBox{0, 0, 612, 792};

}  // namespace

// A rectangle may name either pair of opposite corners, so [612 792 0 0] comes out as 0, 0, 612,
// 792.
std::optional<Box> BoxOf(QPDFObjectHandle array) {
  if (!array.isArray() || array.getArrayNItems() != 4) return std::nullopt;
  double values[4];
  for (int i = 0; i < 4; ++i) {
    QPDFObjectHandle item = array.getArrayItem(i);
    // NaN compares false with everything, so letting it through would make the sorting below
    // depend on the order of its arguments.
    if (!item.getValueAsNumber(values[i]) || !std::isfinite(values[i])) return std::nullopt;
  }
  return Box{std::min(values[0], values[2]), std::min(values[1], values[3]),
             std::max(values[0], values[2]), std::max(values[1], values[3])};
}

namespace {

QPDFObjectHandle Attribute(PDPage page, const char* key) {
  // The helper looks up the page's parents for attributes that a page may inherit. Passing false
  // keeps it from copying an inherited value into the page, so that reading leaves the document as
  // it was.
  QPDFObjectHandle value = QPDFPageObjectHelper(PageValuesOf(page)).getAttribute(key, false);
  return value.isInitialized() ? value : QPDFObjectHandle::newNull();
}

}  // namespace

QPDFObjectHandle ArrayOf(const Box& box) {
  QPDFObjectHandle array = QPDFObjectHandle::newArray();
  for (double value : {box.left, box.bottom, box.right, box.top}) {
    array.appendItem(QPDFObjectHandle::newReal(value, 4, true));
  }
  return array;
}

Box BoxOf(const QSFixedRect& rect) {
  const Box box{FixedToDouble(rect.left), FixedToDouble(rect.bottom), FixedToDouble(rect.right),
                FixedToDouble(rect.top)};
  return {std::min(box.left, box.right), std::min(box.bottom, box.top),
          std::max(box.left, box.right), std::max(box.bottom, box.top)};
}

namespace {

void Store(PDPage page, const char* key, const QSFixedRect& rect) {
  const Box box = BoxOf(rect);
  // BoxOf has already sorted the sides, so a flipped rectangle passes and only one without width
  // or height is refused, before anything is written.
  if (!(box.right > box.left && box.top > box.bottom)) {
    Raise(kErrorBadParameter, std::string("The page's ") + (key + 1) + " would be empty.");
  }
  // The entry goes into the page's own dictionary, where it takes precedence over an inherited one
  // and leaves sibling pages alone.
  DictionaryOf(page).replaceKey(key, ArrayOf(box));
  CosDocOf(page->doc).NoteChange();
}

}  // namespace

// The fixed rectangle lists top before bottom, the other way round from Box.
QSFixedRect FixedRectOf(const Box& box) {
  return {NearestFixed(box.left), NearestFixed(box.top), NearestFixed(box.right),
          NearestFixed(box.bottom)};
}

namespace {

// One record per page, started empty again once the document's change count differs. The getters
// below each fill in their own field on first use, which is why every edit here has to note its
// change.
_t_PDPage::Geometry& GeometryOf(PDPage page) {
  return page->geometry.At(CosDocOf(Deref(page).doc).changeCount(),
                           [] { return _t_PDPage::Geometry(); });
}

}  // namespace

Box MediaBoxOf(PDPage page) {
  if (const std::optional<Box>& media = GeometryOf(page).media) return *media;
  const Box media = BoxOf(Attribute(page, "/MediaBox")).value_or(kDefaultMediaBox);
  return *(GeometryOf(page).media = media);
}

Box CropBoxOf(PDPage page) {
  if (const std::optional<Box>& crop = GeometryOf(page).crop) return *crop;
  const Box media = MediaBoxOf(page);
  Box crop = media;
  if (const auto own = BoxOf(Attribute(page, "/CropBox"))) {
    const Box clipped{std::max(own->left, media.left), std::max(own->bottom, media.bottom),
                      std::min(own->right, media.right), std::min(own->top, media.top)};
    // With a media box of 0 0 612 792, a crop box of -10 0 300 800 is cut to 0 0 300 792. One that
    // starts at x = 700 would end up with its left at 700 and its right at 612, so the whole media
    // box is used instead.
    if (clipped.right > clipped.left && clipped.top > clipped.bottom) crop = clipped;
  }
  return *(GeometryOf(page).crop = crop);
}

std::optional<Box> OwnBoxOf(PDPage page, const char* key) {
  return BoxOf(ValueAt(PageValuesOf(page), key));
}

int32_t RotationOf(PDPage page) {
  if (const std::optional<int32_t>& rotation = GeometryOf(page).rotation) return *rotation;
  QPDFObjectHandle rotate = Attribute(page, "/Rotate");
  return *(GeometryOf(page).rotation = RotationOf(rotate.isInteger() ? rotate.getIntValue() : 0));
}

int32_t RotationOf(long long degrees) {
  // The remainder of a negative number is negative in C++, hence the added turn: -90 gives 270,
  // 450 gives 90, and 45 gives 0.
  return degrees % 90 == 0 ? static_cast<int32_t>((degrees % 360 + 360) % 360) : 0;
}

Matrix DefaultMatrixOf(PDPage page) { return DefaultMatrixOf(CropBoxOf(page), RotationOf(page)); }

Matrix DefaultMatrixOf(const Box& crop, int32_t rotation) {
  switch (rotation) {
    case 90:
      // (x, y) goes to (y - bottom, right - x), a clockwise quarter turn. On a 612 by 792 page at
      // the origin, (0, 0) lands on (0, 612) and (612, 792) on (792, 0), so the page shown is 792
      // by 612.
      return {0, -1, 1, 0, -crop.bottom, crop.right};
    case 180:
      return {-1, 0, 0, -1, crop.right, crop.top};
    case 270:
      // (x, y) goes to (top - y, x - left), so (0, 0) on the same page lands on (792, 0).
      return {0, 1, -1, 0, crop.top, -crop.left};
    default:
      return {1, 0, 0, 1, -crop.left, -crop.bottom};
  }
}

int32_t HostDocument_PageGetRotate(PDPage page) { return RotationOf(page); }

void HostDocument_PageSetRotate(PDPage page, int32_t degrees) {
  // Stricter than reading, where an odd angle in the file simply counts as 0.
  if (degrees % 90 != 0) Raise(kErrorBadParameter, "A page turns by multiples of 90 degrees.");
  QPDFObjectHandle dictionary = DictionaryOf(page);
  // Zero is written too rather than the key removed, since a rotation inherited from a parent
  // would otherwise show through.
  dictionary.replaceKey("/Rotate", QPDFObjectHandle::newInteger((degrees % 360 + 360) % 360));
  CosDocOf(page->doc).NoteChange();
}

QSFixedRect HostDocument_PageGetMediaBox(PDPage page) { return FixedRectOf(MediaBoxOf(page)); }

QSFixedRect HostDocument_PageGetCropBox(PDPage page) { return FixedRectOf(CropBoxOf(page)); }

void HostDocument_PageSetMediaBox(PDPage page, QSFixedRect box) { Store(page, "/MediaBox", box); }

// The box is stored unclipped. CropBoxOf cuts it to the media box when it is read, so the getter
// may return a smaller one.
void HostDocument_PageSetCropBox(PDPage page, QSFixedRect box) { Store(page, "/CropBox", box); }

QSFixedMatrix HostDocument_PageGetDefaultMatrix(PDPage page) {
  const Matrix m = DefaultMatrixOf(page);
  return {NearestFixed(m.a), NearestFixed(m.b), NearestFixed(m.c),
          NearestFixed(m.d), NearestFixed(m.h), NearestFixed(m.v)};
}

}  // namespace host
