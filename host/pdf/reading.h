// The document as a reader other than libqpdf sees it: laid out and drawn, as edited so far.
#pragma once

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include "pdf/page_geometry.h"

namespace host {

// Read again only after the document has changed. Valid until the next change of any document.
poppler::document& ReadingOf(PDDoc doc);
std::unique_ptr<poppler::page> ReadPage(PDDoc doc, int32_t number);

// From poppler's page space, which is the page as shown with y downward, to user space.
class FromShownPage {
 public:
  explicit FromShownPage(PDPage page);
  std::pair<double, double> operator()(double x, double y) const;

 private:
  Matrix inverse_;
  double height_;
};

}  // namespace host
