// What page content leaves open at its end, found by scanning for the operators alone.
#include <gmock/gmock.h>

#include <qpdf/QPDF.hh>

#include "pdf/content_nesting.h"

namespace {

struct Case {
  std::vector<std::string> streams;
  int64_t unmatchedRestores;
  std::string closing;
};

TEST(ContentNesting, OnlyOperatorsCountNotWhatLooksLikeThem) {
  const Case cases[] = {
      {{"q 1 0 0 1 0 0 cm q BT /F1 12 Tf (a) Tj"}, 0, "ET\nQ\nQ\n"},
      {{"q", "Q Q", "/Tag BMC /Tag << /MCID 0 >> BDC EMC"}, 1, "EMC\n"},
      // Strings with nested and escaped parentheses, hex strings, names, comments.
      {{"(q (Q) \\) q) Tj <71> Tj /q /BT % q BT\nq"}, 0, "Q\n"},
      // An inline image whose data holds the bytes of operators and of a false end.
      {{"q BI /W 2 /H 1 /BPC 8 /CS /G ID q BT EIQ \x01 EI Q"}, 0, ""},
      {{"BT ET EMC Q q"}, 1, "Q\n"},
      {{"qQ BTET q"}, 0, "Q\n"},
  };
  for (const Case& c : cases) {
    QPDF pdf;
    pdf.emptyPDF();
    std::vector<QPDFObjectHandle> streams;
    for (const std::string& data : c.streams)
      streams.push_back(QPDFObjectHandle::newStream(&pdf, data));
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Contents", QPDFObjectHandle::newArray(streams));
    const host::ContentNesting nesting = host::NestingOf(page);
    EXPECT_EQ(nesting.unmatchedRestores, c.unmatchedRestores) << c.streams[0];
    EXPECT_EQ(nesting.closing, c.closing) << c.streams[0];
  }
}

}  // namespace
