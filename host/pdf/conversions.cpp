// The formats other than PDF in which a document can be written.
#include <algorithm>
#include <fstream>
#include <qpdf/Pl_String.hh>

#include "core/atomic_file.h"
#include "core/error.h"
#include "core/path.h"
#include "pdf/document.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"

namespace host {
namespace {

// Every object, in libqpdf's JSON form, which that library can turn into a PDF file again.
std::string ToJson(PDDoc doc) {
  constexpr int kJsonVersion = 2;
  std::string json;
  Pl_String sink("JSON", nullptr, json);
  CosDocOf(doc).pdf().writeJSON(kJsonVersion, &sink, qpdf_dl_none, qpdf_sj_inline,
                                /*file_prefix=*/"", /*wanted_objects=*/{});
  return json;
}

struct Conversion {
  QVConversionHandler handler;
  std::string (*convert)(PDDoc doc);
};

constexpr const char* kJsonExtensions[] = {"json"};
constexpr Conversion kConversions[] = {
    {{"tezra.json", kJsonExtensions, std::size(kJsonExtensions)}, ToJson},
};

// PDF readers look for the header within the first kilobyte.
bool HoldsPdf(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::string start(1024, '\0');
  file.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<size_t>(file.gcount()));
  return start.find("%PDF-") != std::string::npos;
}

}  // namespace

void HostApplication_EnumConversionHandlers(QVConversionEnumProc visit, void* clientData) {
  Require(visit != nullptr);
  for (const Conversion& conversion : kConversions) {
    if (!visit(&conversion.handler, clientData)) return;
  }
}

void HostApplication_ConvertFromPDDoc(const QVConversionHandler* handler, PDDoc doc,
                                      QSPathName path, QSFileSys) {
  const auto* conversion = std::ranges::find(
      kConversions, handler, [](const Conversion& candidate) { return &candidate.handler; });
  Require(conversion != std::end(kConversions), "There is no such conversion.");
  // The result is not encrypted, so writing it is a way of extracting the content.
  if (HostDocument_RequestPermission(doc, PermissionObject::kDocument,
                                     PermissionOperation::kCopy) != PermissionStatus::kGranted) {
    Raise(kErrorFileAccessDenied, "Cannot write " + PathOf(path).string() +
                                      ": the document does not allow copying its content.");
  }
  ReplaceFile(PathOf(path), conversion->convert(doc));
}

bool HostApplication_OpenFileAsDocument(const QVConversionHandler* handler, QSPathName path,
                                        QSFileSys fileSys, PDDoc* doc, uint32_t) {
  Require(doc != nullptr);
  *doc = nullptr;
  // The one conversion writes documents, and reads none.
  if (handler || !HoldsPdf(PathOf(path))) return false;
  *doc = OpenDocument(PathOf(path), PasswordPrompt::kWhenNeeded, fileSys);
  return true;
}

}  // namespace host
