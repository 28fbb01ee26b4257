// Keeps readings of documents and of their pages by poppler, made afresh when they have changed.
#include "pdf/reading.h"
#include "core/interrupts.h"

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <poppler/GlobalParams.h>
#include <poppler/PDFDoc.h>
#include <poppler/Stream.h>
#include <poppler/TextOutputDev.h>

#include <map>

#include "core/error.h"
#include "pdf/objects.h"
#include "pdf/walk.h"
#include "tezra/unicode.h"

namespace host {
namespace {

// A reading or a layout, and what it was made from: the whole document, or one of its pages.
template <class T>
struct MadeFrom {
  uint64_t changeCount = 0;
  QPDFObjGen page;
  T made;
};
using Reading = MadeFrom<std::shared_ptr<poppler::document>>;

// Poppler's core, which lays out the text of one page after another of one document, as its C++
// interface would, but keeps what it has read: that interface copies the file's whole table of
// objects for each page, and starts afresh on the colour spaces that the pages share.
class Layout {
 public:
  // The bytes are kept, not copied, as a file may be large and its objects hold it already.
  explicit Layout(std::shared_ptr<const std::string> bytes);
  // Whether the layout's page at the number is that object: where poppler repairs a damaged file
  // otherwise than libqpdf did, it may be another page, or none.
  bool Holds(int32_t number, QPDFObjGen page);
  std::vector<LaidOutWord> Words(int32_t number);
  // From the page's space to user space, by the page's boxes and turns as poppler laid it out.
  FromShownPage ToUserSpace(int32_t number);

 private:
  GlobalParamsIniter params_{[](ErrorCategory, Goffset, const char*) {}};
  std::shared_ptr<const std::string> bytes_;
  std::unique_ptr<PDFDoc> pdf_;
  TextOutputDev output_{nullptr, false, 0, false, false};
};

using LaidOut = MadeFrom<std::unique_ptr<Layout>>;

// What is kept of each open document, and when it is made again; the entry goes once the document
// has closed. A change is a step of the document's change count; the file is as read while it has
// none and is not encrypted.
// - `whole`: poppler's reading of the file as it would be saved unencrypted now, made again after
//   each change.
// - `page`, `pageText`: the last page drawn, and the last page laid out for its words, each written
//   as a document of its own and read, made again for another page or after a change.
// - `pagesReadAlone`: the pages read alone while the file is as read, drawn or laid out. From
//   `kPagesReadAlone` on, a page of the file as read is drawn from `whole` (if poppler finds as
//   many pages as libqpdf) and laid out from `wholeText`, the file itself laid out once (if it
//   holds that page where libqpdf does); once the file has changed, pages are read alone again.
struct Readings {
  Reading whole;
  Reading page;
  int pagesReadAlone = 0;
  LaidOut wholeText;
  LaidOut pageText;
};

Readings& ReadingsOf(PDDoc doc) { return CosDocOf(doc).Keep<Readings>(); }

uint64_t s_readingsLoaded = 0;

// Poppler tells of each flaw that it reads past; what it cannot read past is raised as one error.
void IgnoreFlaw(const std::string&, void*) {}

Layout::Layout(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {
  ++s_readingsLoaded;
  pdf_ = std::make_unique<PDFDoc>(
      new MemStream(bytes_->data(), 0, static_cast<Goffset>(bytes_->size()), Object(objNull)));
  if (!pdf_->isOk()) Raise(kErrorDamagedDocument, "The document cannot be laid out.");
}

bool Layout::Holds(int32_t number, QPDFObjGen page) {
  Page* laidOut = number >= 0 && number < pdf_->getNumPages() ? pdf_->getPage(number + 1) : nullptr;
  return laidOut && laidOut->getRef().num == page.getObj() &&
         laidOut->getRef().gen == page.getGen();
}

FromShownPage Layout::ToUserSpace(int32_t number) {
  Page& page = *pdf_->getPage(number + 1);
  const PDFRectangle& crop = *page.getCropBox();
  return {{crop.x1, crop.y1, crop.x2, crop.y2}, RotationOf(page.getRotate())};
}

std::vector<LaidOutWord> Layout::Words(int32_t number) {
  if (number < 0 || number >= pdf_->getNumPages() || !pdf_->getPage(number + 1)) {
    Raise(kErrorDamagedDocument, "Page " + std::to_string(number) + " cannot be read.");
  }
  // Poppler asks between the page's operators whether to go on.
  pdf_->displayPage(&output_, number + 1, 72, 72, 0, false, false, false,
                    [](void*) { return RunStopRequested(); });
  RaiseIfStopRequested();
  const std::unique_ptr<TextWordList> list = output_.makeWordList();
  std::vector<LaidOutWord> words(list->getLength());
  for (int i = 0; i < list->getLength(); ++i) {
    const TextWord& word = *list->get(i);
    LaidOutWord& laidOut = words[i];
    for (int c = 0; c < word.getLength(); ++c) {
      // What is no character, such as half of a pair of surrogates, is left out.
      const Unicode character = *word.getChar(c);
      if (!IsSurrogate(character) && character <= 0x10FFFF) {
        AppendCharacter(laidOut.text, character);
      }
    }
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    word.getBBox(&x0, &y0, &x1, &y1);
    laidOut.box = {x0, y0, x1 - x0, y1 - y0};
    laidOut.turns = word.getRotation();
    laidOut.blankFollows = word.hasSpaceAfter();
  }
  return words;
}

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
std::string WriteAlone(PDDoc doc, QPDFObjectHandle page) {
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
  return {reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()};
}

std::shared_ptr<poppler::document> WholeReadingOf(PDDoc doc) {
  _t_CosDoc& objects = CosDocOf(doc);
  Reading& whole = ReadingsOf(doc).whole;
  if (!whole.made || whole.changeCount != objects.changeCount()) {
    whole = {.changeCount = objects.changeCount(), .made = ReadWhole(objects)};
  }
  return whole.made;
}

template <class T>
bool IsOf(const MadeFrom<T>& alone, _t_CosDoc& objects, const QPDFObjectHandle& page) {
  return alone.made && alone.changeCount == objects.changeCount() && alone.page == page.getObjGen();
}

// What is made of the page as a document of its own, kept as `Readings` says.
template <class T, class Make>
T& MadeAlone(MadeFrom<T>& alone, PDDoc doc, const QPDFObjectHandle& page, Make make) {
  _t_CosDoc& objects = CosDocOf(doc);
  if (!IsOf(alone, objects, page)) {
    if (IsAsRead(objects)) ++ReadingsOf(doc).pagesReadAlone;
    alone = {.changeCount = objects.changeCount(),
             .page = page.getObjGen(),
             .made = make(WriteAlone(doc, page))};
  }
  return alone.made;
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
  if (!IsOf(readings.page, objects, page) && IsAsRead(objects) &&
      readings.pagesReadAlone >= kPagesReadAlone) {
    std::shared_ptr<poppler::document> whole = WholeReadingOf(doc);
    if (whole->pages() == std::ssize(PagesOf(doc))) return PageReading(std::move(whole), number);
  }
  return PageReading(MadeAlone(readings.page, doc, page, Load), 0);
}

PageText ReadText(PDDoc doc, int32_t number) {
  _t_CosDoc& objects = CosDocOf(doc);
  Readings& readings = ReadingsOf(doc);
  LaidOut& whole = readings.wholeText;
  if (!IsAsRead(objects)) {
    whole = {};
  } else if (!whole.made && readings.pagesReadAlone >= kPagesReadAlone) {
    whole = {.made = std::make_unique<Layout>(objects.sharedInput())};
  }
  if (whole.made && whole.made->Holds(number, PageIdAt(doc, number))) {
    return {whole.made->Words(number), whole.made->ToUserSpace(number)};
  }
  const PDPage record = PageAt(doc, number);
  Layout& alone = *MadeAlone(readings.pageText, doc, DictionaryOf(record), [](std::string bytes) {
    return std::make_unique<Layout>(std::make_shared<const std::string>(std::move(bytes)));
  });
  return {alone.Words(0), FromShownPage(record)};
}

uint64_t ReadingsLoaded() { return s_readingsLoaded; }

FromShownPage::FromShownPage(PDPage page) : FromShownPage(CropBoxOf(page), RotationOf(page)) {}

FromShownPage::FromShownPage(const Box& crop, int32_t rotation) {
  const Matrix m = DefaultMatrixOf(crop, rotation);
  const double determinant = m.a * m.d - m.b * m.c;
  inverse_ = {m.d / determinant, -m.b / determinant, -m.c / determinant, m.a / determinant, 0, 0};
  inverse_.h = -(m.h * inverse_.a + m.v * inverse_.c);
  inverse_.v = -(m.h * inverse_.b + m.v * inverse_.d);
  height_ = rotation % 180 == 0 ? crop.Height() : crop.Width();
}

std::pair<double, double> FromShownPage::operator()(double x, double y) const {
  const double shownY = height_ - y;
  return {inverse_.a * x + inverse_.c * shownY + inverse_.h,
          inverse_.b * x + inverse_.d * shownY + inverse_.v};
}

}  // namespace host
