// Counts how page content nests its saves, text objects and marked content.
#include "pdf/content_nesting.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <exception>

namespace host {
namespace {

class Counter : public QPDFObjectHandle::ParserCallbacks {
 public:
  void handleObject(QPDFObjectHandle object) override {
    if (!object.isOperator()) return;
    const std::string op = object.getOperatorValue();
    if (op == "q") {
      ++saves;
    } else if (op == "Q") {
      if (saves > 0) {
        --saves;
      } else {
        ++nesting.unmatchedRestores;
      }
    } else if (op == "BT") {
      inText = true;
    } else if (op == "ET") {
      inText = false;
    } else if (op == "BMC" || op == "BDC") {
      ++marked;
    } else if (op == "EMC" && marked > 0) {
      --marked;
    }
  }
  void handleEOF() override {}

  ContentNesting nesting;
  int64_t saves = 0;
  int64_t marked = 0;
  bool inText = false;
};

}  // namespace

ContentNesting NestingOf(const QPDFObjectHandle& page) {
  Counter counter;
  try {
    QPDFPageObjectHelper(page).parseContents(&counter);
  } catch (const std::exception&) {
    // What a reader draws of damaged content ends at the damage too.
  }
  ContentNesting& nesting = counter.nesting;
  if (counter.inText) nesting.closing += "ET\n";
  for (int64_t i = 0; i < counter.marked; ++i) nesting.closing += "EMC\n";
  for (int64_t i = 0; i < counter.saves; ++i) nesting.closing += "Q\n";
  return nesting;
}

}  // namespace host
