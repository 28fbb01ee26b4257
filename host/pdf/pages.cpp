// Finds a document's pages by number and by object, and makes new ones.
#include <algorithm>
#include <utility>

#include "core/error.h"
#include "pdf/document.h"
#include "pdf/walk.h"
#include "tezra/host/document.h"
#include "tezra/numbers.h"

namespace host {
namespace {

// libqpdf lists the pages by recursion.
constexpr int kMaxPageTreeDepth = 500;

// What is wrong with the page tree, or null.
const char* FaultOfPageTree(const QPDFObjectHandle& root) {
  Visited visited;
  std::vector level{root};
  for (int depth = 0; !level.empty(); ++depth) {
    if (depth > kMaxPageTreeDepth) return "the page tree is too deep";
    for (QPDFObjectHandle node : std::exchange(level, {})) {
      if (!node.isDictionary()) return "pages are missing";
      if (!node.hasKey("/Kids")) continue;
      QPDFObjectHandle kids = node.getKey("/Kids");
      if (!kids.isArray()) return "pages are missing";
      if (!visited.Enter(node) || !visited.Enter(kids)) return "the page tree has a loop";
      std::ranges::move(kids.getArrayAsVector(), std::back_inserter(level));
    }
  }
  return nullptr;
}

}  // namespace

void CheckPageTree(QPDF& pdf) {
  std::string fault;
  try {
    QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
    const char* found = FaultOfPageTree(root);
    if (!found) {
      // Other readers take the number of pages from the root, where a damaged file may lack it.
      const auto count = std::ssize(pdf.getAllPages());
      QPDFObjectHandle written = root.getKey("/Count");
      if (!written.isInteger() || written.getIntValue() != count) {
        root.replaceKey("/Count", QPDFObjectHandle::newInteger(count));
      }
      return;
    }
    fault = found;
  } catch (const QPDFExc& error) {
    fault = error.getMessageDetail();
  }
  Raise(kErrorDamagedDocument,
        "Cannot open " + pdf.getFilename() + ": it is damaged (" + fault + ").");
}

const std::vector<QPDFObjectHandle>& PagesOf(PDDoc doc) {
  return CosDocOf(doc).pdf().getAllPages();
}

PDPage PageAt(PDDoc doc, int32_t number) {
  const auto& pages = PagesOf(doc);
  if (number < 0 || number >= std::ssize(pages)) {
    Raise(kErrorNoSuchPage, "The document has no page " + std::to_string(number) + ".");
  }
  const QPDFObjGen id = pages[number].getObjGen();
  return &(doc->pageRecords[id] = {doc, id, static_cast<size_t>(number)});
}

QPDFObjectHandle DictionaryOf(PDPage page) {
  return CosDocOf(Deref(page).doc).pdf().getObject(page->id);
}

int32_t PageNumberOf(PDDoc doc, const QPDFObjectHandle& object) {
  const auto& pages = PagesOf(doc);
  const auto found = std::ranges::find(pages, object.getObjGen(), &QPDFObjectHandle::getObjGen);
  return found != pages.end() ? found - pages.begin() : -1;
}

int32_t HostDocument_GetPageCount(PDDoc doc) { return PagesOf(doc).size(); }

PDPage HostDocument_AcquirePage(PDDoc doc, int32_t number) { return PageAt(doc, number); }

// A page's record lasts as long as its document's, so there is nothing to count.
void HostDocument_RetainPage(PDPage page) { Live(Deref(page).doc); }
void HostDocument_ReleasePage(PDPage) {}

CosObj HostDocument_PageGetObject(PDPage page) {
  return HandleOf(CosDocOf(Deref(page).doc), DictionaryOf(page));
}

PDDoc HostDocument_PageGetDocument(PDPage page) { return &Live(Deref(page).doc); }

int32_t HostDocument_GetPageNumber(PDPage page) {
  const auto& pages = PagesOf(Deref(page).doc);
  const bool unmoved =
      page->lastNumber < pages.size() && pages[page->lastNumber].getObjGen() == page->id;
  return unmoved ? page->lastNumber : PageNumberOf(page->doc, DictionaryOf(page));
}

int32_t HostDocument_PageNumberFromObject(CosObj object) {
  const PDDoc doc = HostDocument_DocFromCosDocument(DocumentOf(object));
  return doc ? PageNumberOf(doc, ObjectOf(object)) : -1;
}

}  // namespace host
