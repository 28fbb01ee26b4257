// Finds a document's pages by number and by object, and makes new ones.
#include <algorithm>
#include <utility>

#include "core/error.h"
#include "core/report.h"
#include "pdf/document.h"
#include "pdf/walk.h"
#include "tezra/host/document.h"
#include "tezra/numbers.h"

namespace host {
namespace {

// libqpdf lists the pages by recursion.
constexpr int kMaxPageTreeDepth = 500;

// What keeps the page tree from being listed at all, or null. Nodes that cannot be read are left
// to libqpdf, which repairs the tree as other readers do, or finds no pages.
const char* FaultOfPageTree(const QPDFObjectHandle& root) {
  Visited visited;
  std::vector level{root};
  for (int depth = 0; !level.empty(); ++depth) {
    if (depth > kMaxPageTreeDepth) return "the page tree is too deep";
    for (QPDFObjectHandle node : std::exchange(level, {})) {
      if (!node.isDictionary() || !node.hasKey("/Kids")) continue;
      QPDFObjectHandle kids = node.getKey("/Kids");
      if (!kids.isArray() || !visited.Enter(node) || !visited.Enter(kids)) continue;
      std::ranges::move(kids.getArrayAsVector(), std::back_inserter(level));
    }
  }
  return nullptr;
}

// libqpdf repairs the kinds of the tree's nodes but not their counts, on which other readers rely.
// The repaired tree is made flat, as libqpdf makes it for any change of pages.
void FlattenPageTree(QPDF& pdf) {
  pdf.pushInheritedAttributesToPage();
  const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
  QPDFObjectHandle root = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  root.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
  root.replaceKey("/Kids", QPDFObjectHandle::newArray(pages));
  root.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(pages.size())));
  for (QPDFObjectHandle page : pages) page.replaceKey("/Parent", root);
  pdf.getRoot().replaceKey("/Pages", root);
  pdf.updateAllPagesCache();
}

// libqpdf finds no pages under a root that cannot be read, though the nodes under it still name it
// as their parent. A new root is made of those, in the order of their object numbers, since only
// the lost root knew their order. Answers whether there were any.
bool RemakeLostRoot(QPDF& pdf, const QPDFObjectHandle& lost) {
  if (!lost.isIndirect()) return false;
  std::vector<QPDFObjectHandle> kids;
  for (const QPDFObjectHandle& object : pdf.getAllObjects()) {
    const QPDFObjectHandle parent = ValueAt(object, "/Parent");
    if (parent.isIndirect() && parent.getObjGen() == lost.getObjGen()) kids.push_back(object);
  }
  if (kids.empty()) return false;
  std::sort(kids.begin(), kids.end(),
            [](const auto& a, const auto& b) { return a.getObjGen() < b.getObjGen(); });
  QPDFObjectHandle root = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  root.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
  root.replaceKey("/Kids", QPDFObjectHandle::newArray(kids));
  for (QPDFObjectHandle kid : kids) kid.replaceKey("/Parent", root);
  pdf.getRoot().replaceKey("/Pages", root);
  pdf.updateAllPagesCache();
  return true;
}

// Tells in one line what was repaired while reading the document, the fault of the tree's root
// first, and then keeps the tree as repaired for a save.
void ReportRepairs(QPDF& pdf, const std::string& rootFault) {
  std::vector<std::string> faults;
  if (!rootFault.empty()) faults.push_back(rootFault);
  for (const QPDFExc& repair : pdf.getWarnings()) faults.push_back(repair.getMessageDetail());
  if (faults.empty()) return;
  Report("tezra-host: warning: " + pdf.getFilename() + " is damaged; it is read as repaired (" +
         std::to_string(faults.size()) + (faults.size() == 1 ? " fault" : " faults") +
         ", the first: " + faults.front() + ").");
  if (!pdf.getAllPages().empty()) FlattenPageTree(pdf);
  pdf.getWarnings();
}

}  // namespace

void CheckPageTree(QPDF& pdf) {
  std::string fault;
  try {
    QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
    const bool lost = !root.isDictionary();
    const bool remade = lost && RemakeLostRoot(pdf, root);
    if (remade) root = pdf.getRoot().getKey("/Pages");
    const char* found = FaultOfPageTree(root);
    if (!found) {
      const auto count = std::ssize(pdf.getAllPages());
      ReportRepairs(pdf, !lost    ? ""
                         : remade ? "its page tree is lost; its " + std::to_string(count) +
                                        " pages are found by their objects, in the order of their "
                                        "numbers"
                                  : "its pages are missing");
      // Other readers take the number of pages from the root, where a damaged file may lack it.
      root = pdf.getRoot().getKey("/Pages");
      if (!root.isDictionary()) return;
      QPDFObjectHandle written = root.getKey("/Count");
      if (!written.isInteger() || written.getIntValue() != count) {
        root.replaceKey("/Count", QPDFObjectHandle::newInteger(count));
      }
      return;
    }
    fault = found;
  } catch (const std::exception& error) {
    const auto* qpdfError = dynamic_cast<const QPDFExc*>(&error);
    fault = qpdfError ? qpdfError->getMessageDetail() : error.what();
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
  _t_PDPage& record =
      doc->pageRecords.try_emplace(id, _t_PDPage{.doc = doc, .id = id}).first->second;
  record.lastNumber = number;
  return &record;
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
