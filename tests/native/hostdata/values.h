// What the tests of tagged values share: a document for PDF objects, and values written as text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "hostdata/value/agg.h"

// Describes a value by its type and content, as in `int 42`, `str "a"`, `[int 1, bool 1]` and
// `{a: int 1}`; PDF objects as `obj` and their syntax.
std::string Describe(const CAgg& constant);
inline void PrintTo(const CAgg& value, std::ostream* out) { *out << Describe(value); }

// The syntax of a PDF object, with what it refers to written out.
std::string SyntaxOf(CosObj object);

// A string value of those bytes.
CAgg TextValue(const char* bytes, TZEncoding encoding = TZEncoding::kPdfDoc);

class ValueTest : public testing::Test {
 protected:
  ValueTest();
  ~ValueTest() override;

  // An object in the test's document, from PDF syntax.
  CosObj Parse(const std::string& syntax);

  static CAgg Text(const char* bytes, TZEncoding encoding = TZEncoding::kPdfDoc) {
    return TextValue(bytes, encoding);
  }

  CosDoc objects_;
};
