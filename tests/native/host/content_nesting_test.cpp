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

// Content as damaged files hold it: each case ends, in no more steps than it has bytes, however
// often it is repeated, with what it counted before the damage.
TEST(ContentNesting, DamagedContentIsScannedInOnePass) {
  const struct {
    std::string piece;
    std::string closing;  // Of the piece repeated, after a "q BT".
  } cases[] = {
      {")", "ET\nQ\n"},
      {">", "ET\nQ\n"},
      {"]", "ET\nQ\n"},
      {"}", "ET\nQ\n"},
      {"[", "ET\nQ\n"},
      {"{", "ET\nQ\n"},
      {"/", "ET\nQ\n"},
      {"<", "ET\nQ\n"},
      {"<<", "ET\nQ\n"},
      {">>", "ET\nQ\n"},
      {"))ET", "Q\n"},
      // A string or a comment that never ends hides what follows it.
      {"(q", "ET\nQ\n"},
      {"(\\", "ET\nQ\n"},
      {"%q", "ET\nQ\n"},
      {"<71", "ET\nQ\n"},
      // Inline images with no end, or an end that is not a word of its own.
      {"BI ID q", "ET\nQ\n"},
      {"BI ID EIq", "ET\nQ\n"},
      {"ID", "ET\nQ\n"},
      {"q", "ET\nQ\nQ\n"},
      {"Q", "ET\n"},
  };
  for (const auto& [piece, closing] : cases) {
    SCOPED_TRACE(piece);
    for (const size_t repeats : {1, 10, 10000}) {
      std::string content = "q BT ";
      for (size_t i = 0; i < repeats; ++i) content += piece;
      uint64_t steps = 0;
      const host::ContentNesting nesting = host::NestingOfContent(content, &steps);
      EXPECT_LE(steps, content.size());
      if (repeats == 1) {
        EXPECT_EQ(nesting.closing, closing);
      }
    }
  }
  // A stream cut short, as a truncated file leaves it.
  const std::string whole = "q BT /F1 12 Tf (a) Tj ET q 1 0 0 1 0 0 cm BI /W 1 ID \x01 EI Q Q";
  for (size_t length = 0; length <= whole.size(); ++length) {
    uint64_t steps = 0;
    host::NestingOfContent(std::string_view(whole).substr(0, length), &steps);
    EXPECT_LE(steps, length);
  }
}

}  // namespace
