// Keeps readings of documents and of their pages by poppler, made afresh when they have changed.
#include "pdf/reading.h"

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <map>

#include "core/error.h"
#include "pdf/objects.h"
#include "pdf/walk.h"

namespace host {
namespace {

// What a reading was made from: the whole document, or one of its pages.
struct Reading {
  uint64_t changeCount = 0;
  QPDFObjGen page;
  std::shared_ptr<poppler::document> document;
};

struct Readings {
  Reading whole;
  Reading page;
  int pagesReadAlone = 0;  // While the file is as read.
};

Readings& ReadingsOf(PDDoc doc) {
  static auto& readings = *new std::map<PDDoc, Readings>;
  std::erase_if(readings, [](const auto& entry) { return !IsOpen(entry.first); });
  return readings[doc];
}

uint64_t s_readingsLoaded = 0;

// Poppler tells of each flaw that it reads past; what it cannot read past is raised as one error.
void IgnoreFlaw(const std::string&, void*) {}

std::shared_ptr<poppler::document> Load(const std::string& bytes) {
  ++s_readingsLoaded;
  [[maybe_unused]] static const bool quiet =
      (poppler::set_debug_error_function(IgnoreFlaw, nullptr), true);
  poppler::byte_array data(bytes.begin(), bytes.end());
  std::shared_ptr<poppler::document> document(poppler::document::load_from_data(&data));
  if (!document || document->is_locked()) {
    Raise(kErrorDamagedDocument, "The document cannot be laid out.");
  }
  return document;
}

// An unchanged file is read as it is, unless it is encrypted.
bool IsAsRead(_t_CosDoc& objects) {
  return objects.changeCount() == 0 && !objects.input().empty() && !objects.pdf().isEncrypted();
}

// As poppler would read the file, were it saved unencrypted now.
std::shared_ptr<poppler::document> ReadWhole(_t_CosDoc& objects) {
  return Load(IsAsRead(objects) ? objects.input() : objects.SerializePlain());
}

// Whether an object stands for the document's structure rather than something that a page draws:
// a page, a node of the page tree or the catalog. One that lacks its type is copied as anything
// else is, which costs more but reads the same, as the copy's page tree holds the one page.
bool IsStructure(QPDFObjectHandle& object) {
  if (!object.isDictionary()) return false;
  QPDFObjectHandle type = object.getKey("/Type");
  return type.isNameAndEquals("/Page") || type.isNameAndEquals("/Pages") ||
         type.isNameAndEquals("/Catalog");
}

// A document of the page alone, with what it inherits from the nodes above it and the states of
// the optional content that it draws. What leads to other pages, such as links, leads nowhere.
std::shared_ptr<poppler::document> ReadAlone(PDDoc doc, QPDFObjectHandle page) {
  QPDFObjectHandle alone = page.shallowCopy();
  alone.removeKey("/Parent");
  for (const char* key : {"/Resources", "/MediaBox", "/CropBox", "/Rotate"}) {
    if (!alone.hasKey(key)) {
      alone.replaceKey(key, QPDFPageObjectHelper(page).getAttribute(key, false));
    }
  }
  // One copy, so that the page's groups of optional content are those that the states name.
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle copy =
      DeepCopy(QPDFObjectHandle::newArray({alone, ValueAt(CatalogOf(doc), "/OCProperties")}), pdf,
               IsStructure);
  QPDFPageDocumentHelper(pdf).addPage(
      QPDFPageObjectHelper(pdf.makeIndirectObject(copy.getArrayItem(0))), false);
  if (copy.getArrayItem(1).isDictionary()) {
    pdf.getRoot().replaceKey("/OCProperties", copy.getArrayItem(1));
  }

  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setStreamDataMode(qpdf_s_preserve);
  writer.write();
  const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
  return Load(std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()));
}

std::shared_ptr<poppler::document> WholeReadingOf(PDDoc doc) {
  _t_CosDoc& objects = CosDocOf(doc);
  Reading& whole = ReadingsOf(doc).whole;
  if (!whole.document || whole.changeCount != objects.changeCount()) {
    whole = {.changeCount = objects.changeCount(), .document = ReadWhole(objects)};
  }
  return whole.document;
}

}  // namespace

poppler::document& ReadingOf(PDDoc doc) { return *WholeReadingOf(doc); }

PageReading::PageReading(std::shared_ptr<poppler::document> document, int32_t number)
    : document_(std::move(document)), page_(document_->create_page(number)) {
  if (!page_) Raise(kErrorDamagedDocument, "Page " + std::to_string(number) + " cannot be read.");
}

PageReading ReadPage(PDDoc doc, int32_t number) {
  QPDFObjectHandle page = DictionaryOf(PageAt(doc, number));
  _t_CosDoc& objects = CosDocOf(doc);
  Readings& readings = ReadingsOf(doc);
  Reading& alone = readings.page;
  const uint64_t now = objects.changeCount();
  if (alone.document && alone.changeCount == now && alone.page == page.getObjGen()) {
    return PageReading(alone.document, 0);
  }
  // Where poppler repairs the file otherwise than libqpdf did, its pages are read alone.
  if (IsAsRead(objects) && readings.pagesReadAlone >= kPagesReadAlone) {
    std::shared_ptr<poppler::document> whole = WholeReadingOf(doc);
    if (whole->pages() == std::ssize(PagesOf(doc))) return PageReading(std::move(whole), number);
  }
  if (IsAsRead(objects)) ++readings.pagesReadAlone;
  alone = {.changeCount = now, .page = page.getObjGen(), .document = ReadAlone(doc, page)};
  return PageReading(alone.document, 0);
}

uint64_t ReadingsLoaded() { return s_readingsLoaded; }

FromShownPage::FromShownPage(PDPage page) {
  const Matrix m = DefaultMatrixOf(page);
  const double determinant = m.a * m.d - m.b * m.c;
  inverse_ = {m.d / determinant, -m.b / determinant, -m.c / determinant, m.a / determinant, 0, 0};
  inverse_.h = -(m.h * inverse_.a + m.v * inverse_.c);
  inverse_.v = -(m.h * inverse_.b + m.v * inverse_.d);
  const Box crop = CropBoxOf(page);
  height_ = RotationOf(page) % 180 == 0 ? crop.Height() : crop.Width();
}

std::pair<double, double> FromShownPage::operator()(double x, double y) const {
  const double shownY = height_ - y;
  return {inverse_.a * x + inverse_.c * shownY + inverse_.h,
          inverse_.b * x + inverse_.d * shownY + inverse_.v};
}

}  // namespace host
