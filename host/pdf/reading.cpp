// Keeps one reading of each document by poppler, made afresh when the document has changed.
#include "pdf/reading.h"

#include <map>

#include "core/error.h"

namespace host {
namespace {

struct Reading {
  uint64_t changeCount;
  std::unique_ptr<poppler::document> document;
};

std::map<PDDoc, Reading>& Readings() {
  static auto& readings = *new std::map<PDDoc, Reading>;
  return readings;
}

// Poppler tells of each flaw that it reads past; what it cannot read past is raised as one error.
void IgnoreFlaw(const std::string&, void*) {}

std::unique_ptr<poppler::document> Read(_t_CosDoc& objects) {
  [[maybe_unused]] static const bool quiet =
      (poppler::set_debug_error_function(IgnoreFlaw, nullptr), true);
  // An unchanged file is read as it is, unless it is encrypted.
  const bool asRead =
      objects.changeCount() == 0 && !objects.input().empty() && !objects.pdf().isEncrypted();
  const std::string bytes = asRead ? objects.input() : objects.SerializePlain();
  poppler::byte_array data(bytes.begin(), bytes.end());
  std::unique_ptr<poppler::document> document(poppler::document::load_from_data(&data));
  if (!document || document->is_locked()) {
    Raise(kErrorDamagedDocument, "The document cannot be laid out.");
  }
  return document;
}

}  // namespace

poppler::document& ReadingOf(PDDoc doc) {
  _t_CosDoc& objects = CosDocOf(doc);
  std::erase_if(Readings(), [](const auto& entry) { return !IsOpen(entry.first); });
  auto [reading, added] = Readings().try_emplace(doc);
  if (added || reading->second.changeCount != objects.changeCount()) {
    reading->second = {objects.changeCount(), Read(objects)};
  }
  return *reading->second.document;
}

std::unique_ptr<poppler::page> ReadPage(PDDoc doc, int32_t number) {
  PageAt(doc, number);
  std::unique_ptr<poppler::page> page(ReadingOf(doc).create_page(number));
  if (!page) Raise(kErrorDamagedDocument, "Page " + std::to_string(number) + " cannot be read.");
  return page;
}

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
