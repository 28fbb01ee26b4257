// Platform path texts, temporary document paths and the guard of document flags.
#include "hostdata/pdf/temp_paths.h"

#include <gtest/gtest.h>

#include "foundation/text.h"
#include "hostdata/pdf/keep_doc_flags.h"
#include "pdf/document.h"
#include "tezra/host/utility.h"

namespace {

// Checks temporary document paths through the platform text made from them here, and the guard
// that restores document flags. The text starts as "unchanged", so a conversion that writes
// nothing fails the tests of its start and ending. Each path is released to the file system it was
// made for.
std::string PlatformText(QSFileSys fileSys, QSPathName path) {
  CQSText text = CQSText::FromUtf8("unchanged");
  QSPathGetPlatformPathAsQSText(fileSys, path, text.get());
  return text.Utf8();
}

TEST(TempPaths, NameTheKindOfDocumentInTheirExtension) {
  for (const char kind : {'P', 'F'}) {
    // A null file system asks for the default one, which is handed back through the reference; the
    // alternate one passed below is kept.
    QSFileSys fileSys = nullptr;
    const QSPathName path = GetTempPathNameForPDForFDF(kind, fileSys);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(fileSys, HostUtility_GetDefaultFileSystem());
    const std::string text = PlatformText(fileSys, path);
    EXPECT_TRUE(text.starts_with("/")) << text;
    // The kind keeps its capital letter: 'P' gives ".Pdf".
    EXPECT_TRUE(text.ends_with(std::string(".") + kind + "df")) << text;
    HostUtility_ReleasePath(fileSys, path);
  }

  QSFileSys alternate = HostUtility_GetAlternateFileSystem();
  const QSPathName path = GetTempPathNameForPDForFDF('F', alternate);
  ASSERT_NE(path, nullptr);
  EXPECT_TRUE(PlatformText(alternate, path).ends_with(".Fdf"));
  HostUtility_ReleasePath(alternate, path);
}

TEST(TempPaths, AGuardPutsBackTheFlagsOfItsMask) {
  const PDDoc doc = host::NewDocument();
  HostDocument_SetFlags(doc, kDocRequiresFullSave);
  {
    // Both flags of the mask return to their state on entry: the full save comes back and
    // temporary goes. Dirty lies outside the mask and survives.
    const CKeepPDDocFlags guard(doc, kDocRequiresFullSave | kDocTemporary);
    HostDocument_ClearFlags(doc, kDocRequiresFullSave);
    HostDocument_SetFlags(doc, kDocTemporary | kDocDirty);
  }
  EXPECT_EQ(HostDocument_GetFlags(doc), kDocRequiresFullSave | kDocDirty);
  {
    // A mask of 0 restores nothing, so the cleared dirty flag stays cleared.
    const CKeepPDDocFlags guard(HostDocument_GetCosDocument(doc), 0);
    HostDocument_ClearFlags(doc, kDocDirty);
  }
  EXPECT_EQ(HostDocument_GetFlags(doc), kDocRequiresFullSave);
  host::CloseRemainingDocuments();
}

}  // namespace
