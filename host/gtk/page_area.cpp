// Draws the front window's current page at the view's zoom, and the marks of scripts over it.
#include "gtk/page_area.h"

#include <poppler/cpp/poppler-page-renderer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/report.h"
#include "gtk/screen_color.h"
#include "pdf/document.h"
#include "pdf/reading.h"
#include "tezra/host/document.h"
#include "tezra/numbers.h"
#include "tezra/owned.h"
#include "viewer/window.h"

namespace host {
namespace {

// What the picture was drawn from; drawn again when any of it changes.
struct Source {
  PDDoc doc = nullptr;
  uint64_t changes = 0;
  int32_t page = -1;
  QSFixed zoom = 0;
  friend bool operator==(const Source&, const Source&) = default;
};

using Surface = Owned<cairo_surface_t*, cairo_surface_destroy>;

Source s_source;
Surface s_picture;
double s_scale = 1;

constexpr unsigned kFollowMilliseconds = 250;

Source SourceOf(QVDoc window) {
  if (!window || HostDocument_GetPageCount(window->doc) == 0) return {};
  return {window->doc, CosDocOf(window->doc).changeCount(), CurrentPage(&window->view),
          window->view.zoom};
}

// A page is drawn at most this large, in pixels, whatever the zoom: a script may zoom to 6400%.
constexpr double kMostPixels = 4096.0 * 4096.0;
constexpr double kMostSide = 16384;

double ScaleFor(const poppler::page& page, double zoom) {
  const poppler::rectf box = page.page_rect();
  const double width = std::max(box.width(), 1.0);
  const double height = std::max(box.height(), 1.0);
  return std::min(
      {zoom, std::sqrt(kMostPixels / (width * height)), kMostSide / std::max(width, height)});
}

Surface Draw(const Source& source) {
  const PageReading page = ReadPage(source.doc, source.page);
  s_scale = ScaleFor(*page.get(), s_scale);
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_argb32);
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  const double dpi = 72 * s_scale;
  const poppler::image image = renderer.render_page(page.get(), dpi, dpi);
  if (!image.is_valid()) return Surface(nullptr);
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width(), image.height()));
  cairo_surface_flush(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  unsigned char* pixels = cairo_image_surface_get_data(surface.get());
  // Both keep a pixel in a native 32-bit word, ARGB from the high byte down.
  for (int y = 0; y < image.height(); ++y) {
    std::memcpy(pixels + y * stride, image.const_data() + y * image.bytes_per_row(),
                static_cast<size_t>(image.width()) * 4);
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

void SetSource(cairo_t* cairo, const PDColorValueRec& color) {
  const ScreenColor c = ScreenColorOf(color);
  cairo_set_source_rgba(cairo, c.red, c.green, c.blue, c.alpha);
}

// The marks are in the view's device space, which is the page at its natural size.
void DrawMarks(cairo_t* cairo, const _t_QVPageView& view) {
  cairo_scale(cairo, s_scale, s_scale);
  for (const PageViewMark& mark : view.marks) {
    const QVRect& r = mark.rect;
    SetSource(cairo, mark.color);
    if (mark.kind == PageViewMark::Kind::kOutline) {
      std::vector<double> dashes;
      for (const QSFixed dash : mark.dashes) dashes.push_back(FixedToDouble(dash));
      cairo_set_dash(cairo, dashes.data(), static_cast<int>(dashes.size()), 0);
      cairo_set_line_width(cairo, std::max(mark.lineWidth, 1));
      cairo_rectangle(cairo, r.left, r.top, r.right - r.left, r.bottom - r.top);
      cairo_stroke(cairo);
      continue;
    }
    // Handles: a square at each corner, framed by the rectangle when it has a border.
    const double size = mark.thin ? 3 : 5;
    cairo_set_dash(cairo, nullptr, 0, 0);
    for (const int x : {r.left, r.right}) {
      for (const int y : {r.top, r.bottom}) {
        cairo_rectangle(cairo, x - size / 2, y - size / 2, size, size);
        cairo_fill(cairo);
      }
    }
    if (mark.border) {
      cairo_set_line_width(cairo, 1);
      cairo_rectangle(cairo, r.left, r.top, r.right - r.left, r.bottom - r.top);
      cairo_stroke(cairo);
    }
  }
}

gboolean Exposed(GtkWidget* area, GdkEventExpose*, gpointer) {
  TryAndReport([&] {
    const QVDoc window = ActiveWindow();
    if (!s_picture || !window) return;
    cairo_t* cairo = gdk_cairo_create(area->window);
    cairo_set_source_surface(cairo, s_picture.get(), 0, 0);
    cairo_paint(cairo);
    DrawMarks(cairo, window->view);
    cairo_destroy(cairo);
  });
  return true;
}

// A zoom that fits the page follows the size of the place that shows it, less the page's border
// and a scroll bar across the fitted side, which the page may still need the other way.
void Fit(GtkWidget* area, QVDoc window) {
  GtkWidget* scrolled = gtk_widget_get_ancestor(area, GTK_TYPE_SCROLLED_WINDOW);
  if (!window || !scrolled) return;
  constexpr int kBorders = 2 * (8 + 2);
  GtkRequisition bar;
  gtk_widget_size_request(gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(scrolled)), &bar);
  const double width = scrolled->allocation.width - kBorders - bar.width;
  const double height = scrolled->allocation.height - kBorders - bar.width;
  FitToPlace(&window->view, width, height);
}

gboolean Follow(gpointer area) {
  TryAndReport([&] {
    Fit(static_cast<GtkWidget*>(area), ActiveWindow());
    const Source source = SourceOf(ActiveWindow());
    if (source != s_source) {
      s_source = source;
      s_scale = std::max(FixedToDouble(source.zoom), 0.01);
      // A page that cannot be drawn shows nothing, rather than the page before it.
      s_picture.reset();
      gtk_widget_set_size_request(static_cast<GtkWidget*>(area), 0, 0);
      if (source.doc) s_picture = Draw(source);
      const int width = s_picture ? cairo_image_surface_get_width(s_picture.get()) : 0;
      const int height = s_picture ? cairo_image_surface_get_height(s_picture.get()) : 0;
      gtk_widget_set_size_request(static_cast<GtkWidget*>(area), width, height);
    }
    // Marks come and go without a change to the document.
    gtk_widget_queue_draw(static_cast<GtkWidget*>(area));
  });
  return true;
}

}  // namespace

GtkWidget* NewPageArea() {
  GtkWidget* area = gtk_drawing_area_new();
  g_signal_connect(area, "expose-event", G_CALLBACK(Exposed), nullptr);
  Follow(area);
  g_timeout_add(kFollowMilliseconds, Follow, area);
  return area;
}

}  // namespace host
