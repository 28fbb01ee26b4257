// Icons drawn from form XObjects: a one-page document that shows the form is drawn by poppler.
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <map>
#include <memory>

#include "core/error.h"
#include "core/stream.h"
#include "pdf/objects.h"
#include "pdf/reading.h"
#include "tezra/host/shell.h"
#include "viewer/menus.h"

namespace host {
namespace {

// Icons are small; a side beyond this is refused rather than drawn into a huge image.
constexpr int32_t kMaxIconSide = 2048;

// A drawn icon is its own picture.
struct DrawnIcon : _t_QVIcon, QVIconImageRec {};

// Owns each drawn icon under its own address, which is also the handle given out. An entry lasts
// until HostShell_ReleaseIcon erases it; the map itself is never destroyed.
auto& s_drawnIcons = *new std::map<QVIcon, std::unique_ptr<DrawnIcon>>;

// The form's box in the space where it is drawn.
QPDFObjectHandle::Rectangle ShownBox(QPDFObjectHandle form) {
  QPDFObjectHandle dictionary = form.getDict();
  QPDFObjectHandle box = dictionary.getKey("/BBox");
  QPDFObjectHandle matrix = dictionary.getKey("/Matrix");
  // Without a usable /BBox the rectangle is all zeros, which PageShowing draws unscaled. The
  // matrix counts because Do applies it too: [0 1 -1 0 0 0] turns the box 0 0 20 10 into -10 0 0
  // 20.
  const QPDFObjectHandle::Rectangle rectangle =
      box.isRectangle() ? box.getArrayAsRectangle() : QPDFObjectHandle::Rectangle();
  return matrix.isMatrix() ? QPDFMatrix(matrix.getArrayAsMatrix()).transformRectangle(rectangle)
                           : rectangle;
}

// A document of one page, the size of the icon in points, that draws the form over all of it.
std::string PageShowing(const QPDFObjectHandle& form, int32_t width, int32_t height) {
  QPDF pdf;
  pdf.emptyPDF();
  const QPDFObjectHandle::Rectangle box = ShownBox(form);
  // Each axis is scaled by itself, so proportions may change; an empty side keeps 1 rather than
  // dividing by zero. A box 10 20 60 120 for a 100 by 50 icon gives scales 2 and 0.5 and offsets
  // -20 and -10, which brings its corners to 0 0 and 100 50.
  const double scaleX = box.urx > box.llx ? width / (box.urx - box.llx) : 1;
  const double scaleY = box.ury > box.lly ? height / (box.ury - box.lly) : 1;
  const std::string content = "q " + std::to_string(scaleX) + " 0 0 " + std::to_string(scaleY) +
                              " " + std::to_string(-box.llx * scaleX) + " " +
                              std::to_string(-box.lly * scaleY) + " cm /Icon Do Q";
  QPDFObjectHandle xObjects = QPDFObjectHandle::newDictionary();
  // The form belongs to another QPDF, whose objects cannot simply be placed in this one.
  xObjects.replaceKey("/Icon", DeepCopy(form, pdf));
  QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
  resources.replaceKey("/XObject", xObjects);
  QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
  page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
  page.replaceKey("/MediaBox",
                  QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, width, height)));
  page.replaceKey("/Resources", resources);
  page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
  QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.write();
  const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

std::string PixelsOf(const poppler::image& image) {
  std::string pixels;
  pixels.reserve(4 * image.width() * image.height());
  ForEachPixel(image, [&pixels](uint32_t argb) {
    // Shifting gives the bytes in the order A, R, G, B on any machine: 0x80FF0010 becomes 80 FF 00
    // 10.
    for (const int shift : {24, 16, 8, 0}) pixels += static_cast<char>(argb >> shift & 0xFF);
  });
  return pixels;
}

// Compares addresses without following the handle, so null or a released icon just gives null.
DrawnIcon* Drawn(QVIcon icon) {
  const auto found = s_drawnIcons.find(icon);
  return found != s_drawnIcons.end() ? found->second.get() : nullptr;
}

void ImageSize(const QVIconImageRec* image, int32_t* width, int32_t* height) {
  // The cast holds because this function is only set on the image part of a DrawnIcon.
  const auto& icon = static_cast<const DrawnIcon&>(Deref(image));
  if (width) *width = icon.width;
  if (height) *height = icon.height;
}

QSStm OpenImageStream(const QVIconImageRec* image, IconPixels form) {
  const auto& icon = static_cast<const DrawnIcon&>(Deref(image));
  return form == IconPixels::kArgb ? NewMemoryStream(icon.pixels) : nullptr;
}

}  // namespace

QVIcon HostShell_IconFromFormXObject(CosObj form, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || width > kMaxIconSide || height > kMaxIconSide) return nullptr;
  // Poppler reads from these bytes without copying them, so they must outlive the document and the
  // page, and are declared before both.
  std::string bytes = PageShowing(ObjectOf(form, CosType::kStream), width, height);
  const std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
  const std::unique_ptr<poppler::page> page(document ? document->create_page(0) : nullptr);
  if (!page) return nullptr;
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_argb32);
  // At 72 dots per inch a point is one pixel, so a page of 24 by 16 points gives 24 by 16 pixels.
  const poppler::image image = renderer.render_page(page.get(), 72, 72);
  if (!image.is_valid()) return nullptr;
  auto icon = std::make_unique<DrawnIcon>();
  icon->width = image.width();
  icon->height = image.height();
  icon->pixels = PixelsOf(image);
  icon->getSize = ImageSize;
  icon->openStream = OpenImageStream;
  // Taken before the move, which leaves `icon` null.
  const QVIcon handle = icon.get();
  s_drawnIcons[handle] = std::move(icon);
  return handle;
}

bool HostShell_GetIconSize(QVIcon icon, int32_t* width, int32_t* height) {
  // For an unknown icon the outputs stay untouched; either of them may be null.
  const DrawnIcon* drawn = Drawn(icon);
  if (!drawn) return false;
  if (width) *width = drawn->width;
  if (height) *height = drawn->height;
  return true;
}

QSStm HostShell_OpenIconDataStream(QVIcon icon) {
  const DrawnIcon* drawn = Drawn(icon);
  return drawn ? NewMemoryStream(drawn->pixels) : nullptr;
}

// Points into the icon itself, so it is valid only until the icon is released.
QVIconImage HostShell_GetIconImage(QVIcon icon) { return Drawn(icon); }

// Frees the pixels and the image record with the icon; a handle that is not in the map changes
// nothing.
void HostShell_ReleaseIcon(QVIcon icon) { s_drawnIcons.erase(icon); }

}  // namespace host
