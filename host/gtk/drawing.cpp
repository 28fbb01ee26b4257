// Drawers and off-screen images, on cairo, with or without a display: an item that its plug-in
// draws gets a drawer on its widget, or on an image when the host renders it without one.
#include <cairo.h>
#include <gdk/gdk.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "core/error.h"
#include "core/report.h"
#include "gtk/dialog_model.h"
#include "gtk/screen_color.h"
#include "tezra/unicode.h"

// Wraps cairo contexts in drawer handles and cairo surfaces in image handles, and keeps the live
// ones in two sets where the drawing and image calls look a handle up before using it. DrawItem
// and DrawEntry lend a drawer to a callback for the length of one call. An image is drawn into
// between ImageBeginDrawing and ImageEndDrawing, and can't be a source until the latter. The
// Render functions run the same drawing code on a temporary surface and return its pixels, in the
// layout that NewPixbuf converts.
struct _t_WDGDrawer {
  cairo_t* cairo;
  WDGRect bounds;
};

struct _t_WDGImage {
  cairo_surface_t* surface;
  int32_t value;
  // Null except between ImageBeginDrawing and ImageEndDrawing, so an image has at most one drawer
  // at a time.
  WDGDrawer open = nullptr;
};

namespace host {
namespace {

constexpr int32_t kLargestSide = 4096;

// The set is allocated once and never deleted, so it stays usable while other static objects are
// destroyed at exit.
std::set<WDGDrawer>& Drawers() {
  static auto& drawers = *new std::set<WDGDrawer>;
  return drawers;
}

std::set<WDGImage>& Images() {
  static auto& images = *new std::set<WDGImage>;
  return images;
}

// The lookup compares only the pointer's value, so a deleted drawer is not read to find out that
// it is gone. Null is never in the set.
_t_WDGDrawer& LiveDrawer(WDGDrawer drawer) {
  Require(Drawers().contains(drawer), "The drawer does not exist.");
  return *drawer;
}

_t_WDGImage& LiveImage(WDGImage image) {
  Require(Images().contains(image), "The image does not exist.");
  return *image;
}

// A drawer that lives while it is in scope.
class ScopedDrawer {
 public:
  // The context is borrowed. Saving comes before the clip and the colour, so that the destructor's
  // restore takes both back.
  ScopedDrawer(cairo_t* cairo, WDGRect bounds) : drawer_(new _t_WDGDrawer{cairo, bounds}) {
    Drawers().insert(drawer_);
    cairo_save(cairo);
    cairo_rectangle(cairo, bounds.left, bounds.top, bounds.right - bounds.left,
                    bounds.bottom - bounds.top);
    cairo_clip(cairo);
    cairo_set_source_rgb(cairo, 0, 0, 0);
  }
  ScopedDrawer(const ScopedDrawer&) = delete;
  ScopedDrawer& operator=(const ScopedDrawer&) = delete;
  // The restore needs the context held in the drawer, so the delete comes last. A handle kept
  // beyond this point is no longer in the set.
  ~ScopedDrawer() {
    cairo_restore(drawer_->cairo);
    Drawers().erase(drawer_);
    delete drawer_;
  }
  WDGDrawer get() const { return drawer_; }

 private:
  WDGDrawer drawer_;
};

// The colour stays the context's source for later fills, frames and text, until it is set again.
void DrawerSetColor(WDGDrawer drawer, const PDColorValueRec* color) {
  const ScreenColor c = ScreenColorOf(Deref(color));
  cairo_set_source_rgba(LiveDrawer(drawer).cairo, c.red, c.green, c.blue, c.alpha);
}

WDGRect DrawerGetBoundsRect(WDGDrawer drawer) { return LiveDrawer(drawer).bounds; }

void DrawerFillRect(WDGDrawer drawer, WDGRect rect) {
  cairo_t* cairo = LiveDrawer(drawer).cairo;
  cairo_rectangle(cairo, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  cairo_fill(cairo);
}

void DrawerFrameRect(WDGDrawer drawer, WDGRect rect) {
  cairo_t* cairo = LiveDrawer(drawer).cairo;
  cairo_set_line_width(cairo, 1);
  // Cairo centres a line on its path, so the half-pixel inset makes it cover whole pixels inside
  // the rectangle. For 0 to 10 the path runs from 0.5 to 9.5 and fills pixels 0 and 9.
  cairo_rectangle(cairo, rect.left + 0.5, rect.top + 0.5, rect.right - rect.left - 1,
                  rect.bottom - rect.top - 1);
  cairo_stroke(cairo);
}

void DrawerDrawTextW(WDGDrawer drawer, const char16_t* text, int32_t left, int32_t top) {
  cairo_t* cairo = LiveDrawer(drawer).cairo;
  PangoLayout* layout = pango_cairo_create_layout(cairo);
  pango_layout_set_text(layout, ToUtf8(text ? text : u"").c_str(), -1);
  // Pango puts the layout's top left corner at the current point, so top is not the baseline.
  cairo_move_to(cairo, left, top);
  pango_cairo_show_layout(cairo, layout);
  g_object_unref(layout);
}

void DrawerDrawImage(WDGDrawer drawer, WDGImage image, int32_t left, int32_t top) {
  cairo_t* cairo = LiveDrawer(drawer).cairo;
  Require(!LiveImage(image).open, "The image is being drawn into.");
  // Painting replaces the source, so the save and restore keep the colour set by DrawerSetColor.
  cairo_save(cairo);
  cairo_set_source_surface(cairo, image->surface, left, top);
  cairo_paint(cairo);
  cairo_restore(cairo);
}

WDGImage ImageCreate(int32_t width, int32_t height, int32_t value) {
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // Cairo reports failure through a surface in an error state, not a null pointer, so the status
  // is what must be tested.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  const WDGImage image = new _t_WDGImage{surface, value};
  Images().insert(image);
  return image;
}

void ImageEndDrawing(WDGImage image, WDGDrawer drawer);

void ImageDestroy(WDGImage image) {
  // An open drawer has its own context on the surface and an entry in the set; ending it first
  // releases both.
  if (LiveImage(image).open) ImageEndDrawing(image, image->open);
  cairo_surface_destroy(image->surface);
  Images().erase(image);
  delete image;
}

int32_t ImageGetWidth(WDGImage image) {
  return cairo_image_surface_get_width(LiveImage(image).surface);
}

int32_t ImageGetHeight(WDGImage image) {
  return cairo_image_surface_get_height(LiveImage(image).surface);
}

// A second call returns null until the first drawer is ended. Unlike ScopedDrawer, this drawer
// owns its context, which ImageEndDrawing destroys.
WDGDrawer ImageBeginDrawing(WDGImage image) {
  if (LiveImage(image).open) return nullptr;
  cairo_t* cairo = cairo_create(image->surface);
  const WDGDrawer drawer =
      new _t_WDGDrawer{cairo, {0, 0, ImageGetWidth(image), ImageGetHeight(image)}};
  Drawers().insert(drawer);
  image->open = drawer;
  return drawer;
}

void ImageEndDrawing(WDGImage image, WDGDrawer drawer) {
  // With no drawing open, a null drawer would equal the null field, hence the second test.
  Require(LiveImage(image).open == drawer && drawer, "The drawer is not the image's.");
  cairo_destroy(drawer->cairo);
  cairo_surface_flush(image->surface);
  Drawers().erase(drawer);
  delete drawer;
  image->open = nullptr;
}

}  // namespace

// The drawer's bounds start at 0, 0, so the context's origin must be the item's corner. An item
// from 30 to 110 across gets 0 to 80.
void DrawItem(_t_WDGItem& item, cairo_t* cairo) {
  const ScopedDrawer drawer(
      cairo, {0, 0, item.bounds.right - item.bounds.left, item.bounds.bottom - item.bounds.top});
  if (!item.draw) return;
  TryAndReport([&] { item.draw(&item, drawer.get()); });
}

void DrawEntry(_t_WDGEntry& entry, cairo_t* cairo) {
  const ScopedDrawer drawer(cairo, DrawnEntryBounds(entry));
  TryAndReport([&] {
    if (const WDGEntryDrawProc draw = entry.list->entryDraw) {
      draw(&entry, drawer.get());
    } else {
      DefaultDrawEntry(&entry, drawer.get());
    }
  });
}

WDGRect DrawnEntryBounds(const _t_WDGEntry& entry) {
  constexpr int32_t kMargin = 4;  // For the list's frame and scroll bar.
  const WDGRect& list = entry.list->bounds;
  // A list 100 wide gives entries 96 wide; one narrower than 5 still gives 1.
  return {0, 0, std::max(list.right - list.left - kMargin, 1), kWDGDrawnEntryHeight};
}

void DefaultDrawEntry(WDGEntry entry, WDGDrawer drawer) {
  cairo_t* cairo = LiveDrawer(drawer).cairo;
  int32_t left = 2;
  if (GdkPixbuf* picture = Deref(entry).picture.get()) {
    // Centres the picture: in a row 20 high, one 16 high starts at 2. A taller one gets a negative
    // top and loses both edges to the clip.
    const int32_t top =
        (drawer->bounds.bottom - drawer->bounds.top - gdk_pixbuf_get_height(picture)) / 2;
    cairo_save(cairo);
    gdk_cairo_set_source_pixbuf(cairo, picture, left, top);
    cairo_paint(cairo);
    cairo_restore(cairo);
    // Text follows the picture after a gap: a picture 16 wide moves it from 2 to 22.
    left += gdk_pixbuf_get_width(picture) + 4;
  }
  if (!entry->separator) DrawerDrawTextW(drawer, entry->text.c_str(), left, 2);
}

namespace {

// Returns premultiplied ARGB pixels, row by row without padding. Sizes below 1 are raised to 1, so
// an empty item still yields one pixel.
template <class Draw>
std::vector<uint32_t> Render(int32_t width, int32_t height, Draw&& draw) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cairo = cairo_create(surface);
  draw(cairo);
  cairo_destroy(cairo);
  cairo_surface_flush(surface);
  std::vector<uint32_t> pixels;
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int32_t y = 0; y < height; ++y) {
    // The stride counts bytes and may exceed the row's pixels, so it is added before the cast and
    // only width pixels are copied.
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    pixels.insert(pixels.end(), row, row + width);
  }
  cairo_surface_destroy(surface);
  return pixels;
}

}  // namespace

std::vector<uint32_t> RenderItem(WDGItem item) {
  const WDGRect& bounds = Deref(item).bounds;
  return Render(bounds.right - bounds.left, bounds.bottom - bounds.top,
                [&](cairo_t* cairo) { DrawItem(*item, cairo); });
}

std::vector<uint32_t> RenderDrawn(int32_t width, int32_t height,
                                  const std::function<void(WDGDrawer)>& draw) {
  return Render(width, height, [&](cairo_t* cairo) {
    // These are the caller's sizes, not the raised ones, so with a zero size the clip is empty and
    // nothing shows.
    const ScopedDrawer drawer(cairo, {0, 0, width, height});
    TryAndReport([&] { draw(drawer.get()); });
  });
}

// The caller owns the result, and pixels must hold at least width times height values.
GdkPixbuf* NewPixbuf(const std::vector<uint32_t>& pixels, int32_t width, int32_t height) {
  GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, true, 8, width, height);
  guchar* data = gdk_pixbuf_get_pixels(picture);
  const int stride = gdk_pixbuf_get_rowstride(picture);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t pixel = pixels[static_cast<size_t>(y * width + x)];
      const uint32_t alpha = pixel >> 24;
      guchar* to = data + y * stride + x * 4;
      // Cairo's pixels are premultiplied; a pixbuf's are not.
      for (int i = 0; i < 3; ++i) {
        // The shift is 16, 8, then 0, which takes red, green and blue in the pixbuf's byte order.
        const uint32_t part = pixel >> (16 - 8 * i) & 0xFF;
        // Part 64 at alpha 128 becomes 127. Alpha 0 would divide by zero, and the cap keeps a part
        // larger than its alpha within a byte.
        to[i] = static_cast<guchar>(alpha ? std::min<uint32_t>(part * 255 / alpha, 255) : 0);
      }
      to[3] = static_cast<guchar>(alpha);
    }
  }
  return picture;
}

std::vector<uint32_t> RenderEntry(WDGEntry entry) {
  const WDGRect bounds = DrawnEntryBounds(Deref(entry));
  // Right and bottom serve as width and height because DrawnEntryBounds starts at 0, 0.
  return Render(bounds.right, bounds.bottom, [&](cairo_t* cairo) { DrawEntry(*entry, cairo); });
}

const WDGDrawerSuite& DrawerSuite() {
  // The entries are matched by position, and DrawerFillRect and DrawerFrameRect have the same
  // signature, so swapping them would still compile.
  static constexpr WDGDrawerSuite kSuite = {DrawerGetBoundsRect, DrawerSetColor,  DrawerFillRect,
                                            DrawerFrameRect,     DrawerDrawTextW, DrawerDrawImage};
  return kSuite;
}

const WDGImageSuite& ImageSuite() {
  static constexpr WDGImageSuite kSuite = {ImageCreate,    ImageDestroy,      ImageGetWidth,
                                           ImageGetHeight, ImageBeginDrawing, ImageEndDrawing};
  return kSuite;
}

// Counts the images created and not yet destroyed.
size_t ImageCount() { return Images().size(); }

}  // namespace host
