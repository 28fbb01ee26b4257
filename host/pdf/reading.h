// The document as a reader other than libqpdf sees it: laid out and drawn, as edited so far.
#pragma once

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pdf/page_geometry.h"

namespace host {

// Read again only after the document has changed. Valid until the next change of any document.
poppler::document& ReadingOf(PDDoc doc);

// One page, with the reading that it belongs to.
class PageReading {
 public:
  PageReading(std::shared_ptr<poppler::document> document, int32_t number);
  poppler::page* get() const { return page_.get(); }
  poppler::page* operator->() const { return page_.get(); }

 private:
  std::shared_ptr<poppler::document> document_;
  std::unique_ptr<poppler::page> page_;
};

// The page is read as a document of its own, so that what it costs does not grow with the file,
// and again only after a change of the document. Past this many pages of an unchanged file, the
// file itself is read once and serves every page, sharing what poppler learns of fonts and colours.
constexpr int kPagesReadAlone = 8;
PageReading ReadPage(PDDoc doc, int32_t number);

// A word as poppler lays out a page's text, in the space of the shown page.
struct LaidOutWord {
  std::u16string text;
  poppler::rectf box;
  int turns = 0;  // Quarter turns of the text on the shown page.
  bool blankFollows = false;
};

// How many documents poppler has been given to read since the start, so that tests can tell what
// reading costs.
uint64_t ReadingsLoaded();

// Calls `pixel` with each pixel of a drawn page (format_argb32) as 0xAARRGGBB, row by row from the
// top.
template <class F>
void ForEachPixel(const poppler::image& image, F&& pixel) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* row =
        reinterpret_cast<const uint8_t*>(image.const_data()) + y * image.bytes_per_row();
    // Each pixel is one 32-bit word in the machine's order.
    for (int x = 0; x < image.width(); ++x) {
      uint32_t word;
      std::memcpy(&word, row + 4 * x, 4);
      pixel(word);
    }
  }
}

// From poppler's page space, which is the page as shown with y downward, to user space.
class FromShownPage {
 public:
  explicit FromShownPage(PDPage page);
  FromShownPage(const Box& crop, int32_t rotation);
  std::pair<double, double> operator()(double x, double y) const;

 private:
  Matrix inverse_;
  double height_;
};

// The page's words in reading order, and how to take them to user space. As a page is drawn, an
// unchanged file's first pages are read alone, and past them the file once, which serves every page
// without reading the page's own objects; after a change, the page is read alone, and again only
// after the next change.
struct PageText {
  std::vector<LaidOutWord> words;
  FromShownPage toUserSpace;
};
PageText ReadText(PDDoc doc, int32_t number);

}  // namespace host
