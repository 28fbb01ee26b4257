// Reading and writing files of PDF objects.
#include <gmock/gmock.h>

#include <qpdf/QPDFWriter.hh>

#include "core/error.h"
#include "core/file.h"
#include "core/path.h"
#include "foundation/atoms.h"
#include "foundation/host_error.h"
#include "pdf/objects.h"
#include "support/files.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

namespace {

using OwnedDocument = Owned<CosDoc, HostObjects_CloseDocument>;

// The path name is released on return and also when opening raises. `header` need not name a
// version: "%CSO-" opens a file saved with "%CSO-1.0".
OwnedDocument Open(const std::string& file, const char* header) {
  const QSPathName path = host::NewPathName(file);
  const OnExit release([&] { HostUtility_ReleasePath(nullptr, path); });
  return OwnedDocument(HostObjects_OpenDocument(path, header));
}

void Save(CosDoc document, const std::string& path, const char* header) {
  // The file is closed when this owner goes out of scope, so callers can read the path again as
  // soon as Save returns.
  const Owned<QSFile, HostUtility_CloseFile> file(
      host::OpenFile(nullptr, path, QSFileMode::kWriteOrCreate));
  HostAuxiliary_SaveObjectsDocument(document, file.get(), header);
}

std::string RootEntry(CosDoc document, QSAtom key) {
  return host::ObjectOf(HostObjects_DictGet(HostObjects_GetRoot(document), key)).unparseResolved();
}

TEST(PdfFiles, ADocumentWithoutPagesComesBack) {
  const TempFolder folder;
  const OwnedDocument made(HostObjects_NewDocument());
  // A header in the data must not be taken for the file's own.
  HostObjects_DictPut(HostObjects_GetRoot(made.get()), S_K,
                      HostObjects_NewString(made.get(), kIndirect, "%PDF-1.4", 8));
  Save(made.get(), folder / "object", "%CSO-1.0");

  // The DictPut above made the document dirty; saving it clears that.
  EXPECT_FALSE(made->dirty());
  EXPECT_THAT(ReadFile(folder / "object"), testing::StartsWith("%CSO-1.0\n"));
  const OwnedDocument read = Open(folder / "object", "%CSO-");
  EXPECT_EQ(RootEntry(read.get(), S_K), "(%PDF-1.4)");
  EXPECT_FALSE(read->pdf().anyWarnings());
  EXPECT_EQ(CatchHostError([&] { Open(folder / "object", "%FDF-"); }), kErrorDamagedDocument);
}

TEST(PdfFiles, AnFdfFileWithoutCrossReferencesIsReadQuietlyAndSavedOntoItself) {
  const TempFolder folder;
  const std::string path = folder / "form.fdf";
  // The file has no xref table and no startxref, so its objects can only be found by going through
  // the bytes. The long comment puts the first of them more than 5000 bytes in, and lines end in
  // bare carriage returns.
  WriteFile(path, "%FDF-1.2\r%" + std::string(5000, '-') +
                      "\r1 0 obj<</FDF<</Fields[<</T(a)/V(b)>>]>>/S 2 0 R>>endobj\r"
                      "2 0 obj<</Length 4>>stream\r\ndata\rendstream endobj\r"
                      "trailer<</Root 1 0 R>>\r%%EOF\r");
  testing::internal::CaptureStderr();
  const OwnedDocument first = Open(path, "%FDF-");
  // This overwrites the file that `first` was read from while `first` is still open. The loop
  // below reads its objects and stream once more, which fails if they still depend on the old
  // bytes.
  Save(first.get(), path, "%FDF-1.2");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_THAT(ReadFile(path), testing::EndsWith("%%EOF\n"));

  const OwnedDocument second = Open(path, "%FDF-");
  for (const CosDoc document : {first.get(), second.get()}) {
    EXPECT_EQ(RootEntry(document, FDF_K), "<< /Fields [ << /T (a) /V (b) >> ] >>");
    EXPECT_EQ(host::StreamDataOf(document->pdf().getRoot().getKey("/S"), CosStreamForm::kDecoded),
              "data");
  }
}

TEST(PdfFiles, AnEncryptedDocumentNeedsItsPasswordAndStaysEncrypted) {
  _t_CosDoc plain;
  plain.pdf().getRoot().replaceKey("/S", plain.pdf().newStream("secret"));
  QPDFWriter writer(plain.pdf());
  writer.setOutputMemory();
  writer.setR5EncryptionParameters("user", "owner", true, true, true, true, true, true,
                                   qpdf_r3p_full, true);
  // Uncompressed, the stream holds just the 6 bytes of "secret", which the length expected below
  // relies on.
  writer.setCompressStreams(false);
  writer.write();
  const auto buffer = writer.getBufferSharedPointer();
  const std::string bytes(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());

  const std::string saved = _t_CosDoc("a.pdf", bytes, "user").Serialize();
  // A refusal of the wrong password shows that Serialize kept the encryption of the document it
  // was opened from.
  EXPECT_EQ(CatchHostError([&] { _t_CosDoc("a.pdf", saved, "wrong"); }), kErrorWrongPassword);
  _t_CosDoc reread("a.pdf", saved, "user");
  const CosObj stream = HostObjects_DictGet(HostObjects_GetRoot(&reread), S_K);
  // The length is that of the data without its encryption: AES would store these 6 bytes as 32, a
  // 16-byte initialization vector and one padded block.
  EXPECT_EQ(HostObjects_StreamLength(stream), 6);
  // The target has no encryption, so the copy must carry the decrypted data.
  const CosObj copy = HostObjects_CopyObject(stream, &plain);
  EXPECT_EQ(host::StreamDataOf(host::ObjectOf(copy), CosStreamForm::kDecoded), "secret");
}

TEST(PdfFiles, WhatIsNoDocumentIsRefusedByName) {
  // In turn: nothing, no header, a header alone, an object cut off inside a name, and a whole
  // object whose value, the integer 5, cannot be a document's root.
  for (const char* bytes : {"", "text", "%PDF-", "%PDF-1.4\n1 0 obj<</Type/Cata",
                            "%PDF-1.4\n1 0 obj 5 endobj\ntrailer<</Root 1 0 R>>"}) {
    const auto error = host::Try([&] { _t_CosDoc("bad.pdf", bytes); });
    // An ASSERT, because the lines below dereference `error`.
    ASSERT_TRUE(error) << bytes;
    EXPECT_EQ(error->code, kErrorDamagedDocument) << bytes;
    EXPECT_THAT(error->message, testing::HasSubstr("bad.pdf"));
  }
}

}  // namespace
