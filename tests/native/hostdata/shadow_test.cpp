// Shadows of PDF objects across saves and closes of their documents.
#include "hostdata/cos/shadow.h"

#include <gtest/gtest.h>

#include "foundation/atoms.h"
#include "hostdata/cos/cos_obj.h"
#include "pdf/document.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/document.h"
#include "viewer/idle.h"

namespace {

// Checks that a shadow still leads to its object's value after the document was saved or closed. A
// save gives the object a new handle, which the shadow follows; a close leaves the shadow with a
// copy in a shared scratch document. That document is held by its copies and by TempCosDoc users,
// and goes at idle time once both are gone.
class Shadows : public testing::Test {
 protected:
  ~Shadows() override { host::CloseRemainingDocuments(); }

  PDDoc Open() {
    PdfBuilder().Info("Title", "Shadowed").Write(path_);
    return host::OpenDocument(path_, PasswordPrompt::kNever);
  }

  static CCosDict InfoOf(PDDoc doc) {
    return HostObjects_GetInfoDict(HostDocument_GetCosDocument(doc));
  }

  // Runs the idle procedures as if an hour had passed, so delayed work happens without waiting.
  static void Idle() { host::RunDueIdleProcs(host::IdleClock::now() + std::chrono::hours(1)); }

  TempFolder folder_;
  // Declared after folder_, because members are initialized in order and the path is built from
  // the folder.
  const std::string path_ = folder_ / "document.pdf";
};

TEST_F(Shadows, KeepTheValueOfTheirObjectAfterASaveAndAClose) {
  const PDDoc doc = Open();
  const CCosDict info = InfoOf(doc);
  const CCosObjShadow shadow(info);
  const CCosObjShadow twin(info);
  EXPECT_EQ(shadow.getCosObj(), info.cosObj());

  host::SaveDocument(doc, folder_ / "saved.pdf");
  const CosObj moved = shadow.getCosObj();
  // The handle taken before the save no longer names the shadow's object. Both shadows agree on
  // the new one, and a second save leaves it in place.
  EXPECT_NE(moved, info.cosObj());
  EXPECT_EQ(twin.getCosObj(), moved);
  host::SaveDocument(doc, folder_ / "again.pdf");
  EXPECT_EQ(shadow.getCosObj(), moved);

  // This writes through the old handle, and the title read after the close shows that the shadow
  // does not see it.
  info.put(Title_K, HostObjects_NewName(nullptr, kDirect, N_K));
  host::CloseRemainingDocuments();
  const CCosString title = CCosDict(shadow.getCosObj()).get(Title_K);
  EXPECT_EQ(title.stringValue(), "Shadowed");
}

TEST_F(Shadows, CopyFreeObjectsAtOnceAndLeaveTheNullObjectAlone) {
  EXPECT_EQ(CCosObjShadow().getCosObj(), CosObj());
  EXPECT_EQ(CCosObjShadow(CosObj()).getCosObj(), CosObj());

  const TempCosDoc scratch;
  const CosDoc free = HostObjects_NewDocument();
  const CosObj array = HostObjects_NewArray(free, kIndirect);
  // The array contains itself, so copying must end at the cycle and point the copy at itself, not
  // at the source.
  HostObjects_ArrayPut(array, 0, array);
  CCosObjShadow shadow(array);
  HostObjects_CloseDocument(free);
  const CCosArray copy = shadow.getCosObj();
  EXPECT_EQ(copy.getCosDoc(), scratch.get());
  EXPECT_TRUE(copy.get(0) == copy);

  // What is made in the scratch document needs no copy.
  const CosObj own = HostObjects_NewDict(scratch.get(), kIndirect);
  EXPECT_EQ(CCosObjShadow(own).getCosObj(), own);
}

TEST_F(Shadows, TheScratchDocumentLastsExactlyAsLongAsItsCopiesAndUsers) {
  const CosDoc free = HostObjects_NewDocument();
  const CosObj array = HostObjects_NewArray(free, kIndirect);
  HostObjects_ArrayPut(array, 0, HostObjects_NewInteger(free, kDirect, 7));
  CCosObjShadow shadow(array);
  HostObjects_CloseDocument(free);
  { const TempCosDoc passing; }
  Idle();
  EXPECT_EQ(CCosInteger(CCosArray(shadow.getCosObj()).get(0)).value(), 7);

  // Shadows of the null object need no copy, so nothing holds the scratch document once the last
  // copy goes.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(CCosObjShadow(CosObj()).getCosObj(), CosObj());
  CosObj leftover;
  {
    // No shadow is made of this dictionary, so it does not prolong the scratch document and can
    // later show whether that is gone.
    const TempCosDoc scratch;
    leftover = HostObjects_NewDict(scratch.get(), kIndirect);
  }
  // Drops the last copy. The document is closed by the idle run that follows, after which asking
  // for the leftover's document throws.
  shadow = CCosObjShadow();
  Idle();
  EXPECT_ANY_THROW(HostObjects_GetDocument(leftover));
}

}  // namespace
