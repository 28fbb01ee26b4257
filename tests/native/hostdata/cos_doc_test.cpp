// Documents of PDF objects that the plug-in makes, opens and saves for itself.
#include "hostdata/cos/cos_doc.h"

#include <gtest/gtest.h>

#include "foundation/atoms.h"
#include "foundation/host_error.h"
#include "support/files.h"
#include "tezra/owned.h"

namespace {

// These tests drive one document wrapper through its life: create, fill the root dictionary, save
// under a given header, open again and read back. The fixture owns a temporary folder and the
// shared document, and closes the document in its destructor while the folder still exists.
// Objects made by the document hang below its root, so that a save writes them. A save that
// succeeds leaves the wrapper empty, whereas one that fails leaves it holding its document.
class CosDocs : public testing::Test {
 protected:
  ~CosDocs() override { document_.close(); }

  CQSPathName PathTo(const char* name) const {
    return CQSPathName((folder_ / name).c_str(), false);
  }

  TempFolder folder_;
  CCosDoc document_;
};

TEST_F(CosDocs, SavesExactlyTheDocumentAndReadsItBack) {
  document_.create();
  const CosDoc made = document_.get();
  document_.create();
  // A second create keeps the document that is already there.
  EXPECT_EQ(document_.get(), made);

  const CCosDict fdf = document_.newDict(kDirect);
  document_.getRoot().put(FDF_K, fdf);
  fdf.put(F_K, document_.newString(CTZStr("abc", TZEncoding::kUnicode), kDirect));
  fdf.put(Annotation_K, document_.newString("a\0b", 3, kIndirect));
  const std::string path = folder_ / "form.fdf";
  // The old file is much longer than the new one, so any tail left over from it would show up as a
  // run of percent signs.
  WriteFile(path, std::string(100000, '%'));
  document_.save(PathTo("form.fdf"), CCosDoc::kFdfSaveHeader);
  EXPECT_FALSE(document_);
  document_.close();

  const std::string saved = ReadFile(path);
  EXPECT_TRUE(saved.starts_with("%FDF-1.2"));
  EXPECT_EQ(saved.find("%%%%"), std::string::npos);

  document_.open(PathTo("form.fdf"), CCosDoc::kFdfHeader);
  const CCosDict read = document_.getRoot().get(FDF_K);
  EXPECT_EQ(CCosString(read.get(F_K)).stringValue(), "abc");
  EXPECT_EQ(CCosString(read.get(Annotation_K)).stringValue(), std::string("a\0b", 3));
  EXPECT_EQ(document_.getPDDoc(), nullptr);
  // The same file opened with the PDF header is refused, so the header decides which files are
  // accepted.
  EXPECT_EQ(CatchHostError([&] { CCosDoc().open(PathTo("form.fdf"), CCosDoc::kPdfHeader); }),
            kErrorDamagedDocument);

  // Other kinds of file differ in their header alone.
  document_.save(PathTo("other.cso"), "%CSO-1.0");
  EXPECT_TRUE(ReadFile(folder_ / "other.cso").starts_with("%CSO-1.0"));
  // Opening takes the header without its version: "%CSO-" matches a file that was saved with
  // "%CSO-1.0".
  document_.open(PathTo("other.cso"), "%CSO-");
  EXPECT_EQ(CCosString(CCosDict(document_.getRoot().get(FDF_K)).get(F_K)).stringValue(), "abc");
}

TEST_F(CosDocs, AFailedSaveKeepsTheDocumentAndTheFile) {
  document_.create();
  // Writing a file below "taken" makes that name a folder, which a save cannot replace with a
  // file.
  WriteFile(folder_ / "taken/old.fdf", "old");
  EXPECT_NE(CatchHostError([&] { document_.save(PathTo("taken"), CCosDoc::kFdfSaveHeader); }),
            kNoError);
  EXPECT_TRUE(document_);
  EXPECT_EQ(ReadFile(folder_ / "taken/old.fdf"), "old");
  EXPECT_EQ(CatchHostError([&] { CCosDoc().save(PathTo("x.fdf"), CCosDoc::kFdfSaveHeader); }),
            0x400a0011);
}

TEST_F(CosDocs, MakesStringsOfTextsAndDates) {
  document_.create();
  const auto bytesOf = [&](const char* utf8) {
    return CCosString(document_.newString(CTZStr(utf8, TZEncoding::kPlatform), kDirect))
        .stringValue();
  };
  // The euro sign has a PDFDocEncoding code, A0, and takes one byte; U+4E2D has none, so it
  // becomes UTF-16BE after the mark FE FF.
  EXPECT_EQ(bytesOf("\xE2\x82\xAC"), "\xA0");
  EXPECT_EQ(bytesOf("\xE4\xB8\xAD"), "\xFE\xFF\x4E\x2D");
  EXPECT_EQ(CCosString(document_.newString(CTZStr(), kDirect)).stringValue(), "");
  EXPECT_EQ(CCosString(document_.newString(QSConstText(nullptr), kDirect)).stringValue(), "");
  EXPECT_TRUE(
      CCosString(document_.newDateString(nullptr, kDirect)).stringValue().starts_with("D:2"));

  const char data[] = "q Q";
  const CQSStm source(data, 3);
  const CCosStream stream = document_.newStream(source, CCosDict(), CosStreamForm::kDecoded);
  EXPECT_TRUE(stream.isIndirect());
  EXPECT_EQ(stream.length(), 3);
}

TEST_F(CosDocs, CountsRevisionsOfTheGenerationNumbers) {
  // Objects 1 to 5 carry the generations 0, 2, 1, 1 and 3, so the largest is 3. There is no
  // cross-reference table, so the objects must be found from the body.
  WriteFile(folder_ / "gens.pdf",
            "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 2 R >> endobj\n"
            "2 2 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n3 1 obj 1 endobj\n"
            "4 1 obj 2 endobj\n5 3 obj 3 endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");
  EXPECT_EQ(document_.countRevs(0, nullptr, nullptr), -1);
  document_.open(PathTo("gens.pdf"), CCosDoc::kPdfHeader);
  int32_t count = 0;
  int32_t largest = 0;
  EXPECT_EQ(document_.countRevs(0, &count, &largest), 3);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(largest, 3);
  // Both outputs may be null. 9 is neither an object number nor a generation in this file, and
  // gives -1.
  EXPECT_EQ(document_.countRevs(2, nullptr, nullptr), 3);
  EXPECT_EQ(document_.countRevs(9, nullptr, nullptr), -1);
}

}  // namespace
