// Inherited entries, walks over page trees, and deep copies of PDF objects.
#include "hostdata/pdf/object_helpers.h"

#include <gtest/gtest.h>

#include "core/stream.h"
#include "foundation/atoms.h"
#include "foundation/host_error.h"
#include "pdf/cos_document.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

namespace {

constinit const CLazyAtom kAppearance{"DA"};
constinit const CLazyAtom kSelf{"Self"};

// Holds two documents, so that a test can tell a copy from its original by the document it belongs
// to. Handles compared with == tell whether two values are the same object, while Syntax compares
// what they contain.
class ObjectHelpers : public testing::Test {
 protected:
  CosObj Parse(_t_CosDoc& document, const std::string& syntax) {
    return host::HandleOf(document, QPDFObjectHandle::parse(&document.pdf(), syntax));
  }
  CosObj Parse(const std::string& syntax) { return Parse(source_, syntax); }
  // Writes out the object itself even when it is indirect, where a plain unparse would give only a
  // reference. Indirect objects nested inside still show as references.
  static std::string Syntax(CosObj object) { return host::ObjectOf(object).unparseResolved(); }
  // The form chooses between the bytes as stored and the bytes after decoding. The temporary owner
  // closes the stream only after ReadAll has finished with it.
  static std::string DataOf(CosObj stream, CosStreamForm form) {
    return host::ReadAll(
        Owned<QSStm, HostUtility_CloseStream>(HostObjects_OpenStream(stream, form)).get());
  }

  // Makes an object that several others can refer to, as parent links, cycles and shared values
  // need.
  CosObj Indirect(const std::string& syntax) {
    return host::HandleOf(
        source_, source_.pdf().makeIndirectObject(QPDFObjectHandle::parse(&source_.pdf(), syntax)));
  }

  _t_CosDoc source_;
  _t_CosDoc target_;
};

TEST_F(ObjectHelpers, EntriesAreInheritedThroughParents) {
  const CosObj top = Indirect("<< /Rotate 90 /CropBox [0 0 50 60] /MediaBox [1 2 3 4] >>");
  const CosObj middle = Indirect("<< /Rotate 1.5 >>");
  HostObjects_DictPut(middle, parent_K, top);
  const CosObj page = Parse("<< /MediaBox [5 6 7 8] >>");
  // The chain of parents is now page, middle, top.
  HostObjects_DictPut(page, parent_K, middle);

  // The nearest entry wins even when it is of no use: the 1.5 in middle gives 0, and the search
  // does not go on to the 90 in top. Only when middle has no entry does the 90 count.
  EXPECT_EQ(QFCosGetGetRotate(page), 0);
  HostObjects_DictRemove(middle, Rotate_K);
  EXPECT_EQ(QFCosGetGetRotate(page), 90);
  QSFixedRect box;
  QFCosGetCropBox(page, box);
  // The box comes from top, two steps up. PDF order is left, bottom, right, top, so [0 0 50 60]
  // has its top at 60, held as 60 << 16 in fixed point.
  EXPECT_EQ(box, (QSFixedRect{.left = 0, .top = 60 << 16, .right = 50 << 16, .bottom = 0}));
  EXPECT_EQ(Syntax(PICosObjInheritedValue(page, MediaBox_K, false)), "[ 5 6 7 8 ]");

  HostObjects_DictPut(HostObjects_GetRoot(&source_), InteractiveForm_K, Parse("<< /DA (x) >>"));
  // The last argument lets a search that finds nothing among the parents go on to the form
  // dictionary in the document's root. Without it the result is the null object.
  EXPECT_EQ(Syntax(PICosObjInheritedValue(page, kAppearance, true)), "(x)");
  EXPECT_EQ(PICosObjInheritedValue(page, kAppearance, false), CosObj());

  // Closes the chain into a loop. A key that none of the three dictionaries holds would be looked
  // for without end, so the search has to give up with an error.
  HostObjects_DictPut(top, parent_K, page);
  EXPECT_EQ(CatchHostError([&] { PICosObjInheritedValue(page, kAppearance, false); }), 4);
}

TEST_F(ObjectHelpers, RemovingFromATreeThatLeadsBackIntoItselfEnds) {
  const CosObj root = Indirect("<< /K 0 >>");
  const CosObj kid = Indirect("<< /K 1 >>");
  const CosObj kids = Parse("[]");
  HostObjects_ArrayPut(kids, 0, kid);
  HostObjects_ArrayPut(kids, 1, root);
  HostObjects_ArrayPut(kids, 2, Parse("<< /K 2 >>"));
  HostObjects_DictPut(root, children_K, kids);
  // Root and kid both list kid and root among their kids, so a walk that did not remember where it
  // had been would never finish.
  HostObjects_DictPut(kid, children_K, kids);

  QFRecursiveCosDictRemove(root, Keystroke_K);
  // The starting dictionary keeps its entry, even though the walk meets it again as one of its own
  // kids. Everything below it loses the entry, whether indirect or direct.
  EXPECT_TRUE(HostObjects_DictKnown(root, Keystroke_K));
  EXPECT_FALSE(HostObjects_DictKnown(kid, Keystroke_K));
  EXPECT_FALSE(HostObjects_DictKnown(HostObjects_ArrayGet(kids, 2), Keystroke_K));
}

TEST_F(ObjectHelpers, CopyingAnEntryCopiesWhatMustBeCopied) {
  const CosObj shared = Indirect("[1]");
  const CosObj from = Parse("<< /I null /D [2] >>");
  HostObjects_DictPut(from, Contents_K, shared);
  const CosObj to = Parse("<< /N 1 >>");

  QFCosObjCopyEntry(from, Contents_K, to, false, false);
  // Within one document an indirect value is shared: both dictionaries refer to the same object. A
  // direct value, like the array under D, is copied, so that a change through one dictionary does
  // not show in the other.
  EXPECT_EQ(HostObjects_DictGet(to, Contents_K), shared);
  QFCosObjCopyEntry(from, D_K, to, false, false);
  EXPECT_NE(HostObjects_DictGet(to, D_K), HostObjects_DictGet(from, D_K));
  // The source has no such entry, so the one in the destination is taken out.
  QFCosObjCopyEntry(from, N_K, to, true, false);
  EXPECT_FALSE(HostObjects_DictKnown(to, N_K));

  const CosObj elsewhere = Parse(target_, "<< >>");
  // Another document cannot refer to this object, so its value is copied across. The first flag
  // makes this a move: the entry leaves the source once it has been copied.
  QFCosObjCopyEntry(from, Contents_K, elsewhere, true, false);
  EXPECT_EQ(Syntax(HostObjects_DictGet(elsewhere, Contents_K)), "[ 1 ]");
  EXPECT_EQ(HostObjects_GetDocument(HostObjects_DictGet(elsewhere, Contents_K)), &target_);
  EXPECT_FALSE(HostObjects_DictKnown(from, Contents_K));
}

TEST_F(ObjectHelpers, AFailedCopyOfAnEntryChangesNeitherDictionary) {
  // The longest chain of direct dictionaries that a file takes.
  const CosObj from = HostObjects_GetRoot(&source_);
  CosObj chain = HostObjects_NewDict(&source_, kDirect);
  // Each round hangs a chain one link longer under the root, until a put fails. The chain moves on
  // only after both puts, so the root is left with the longest one accepted.
  while (CatchHostError([&] {
           const CosObj link = HostObjects_NewDict(&source_, kDirect);
           HostObjects_DictPut(link, N_K, chain);
           HostObjects_DictPut(from, D_K, link);
           chain = link;
         }) == kNoError) {
  }
  const CosObj to = HostObjects_NewDict(&target_, kIndirect);
  // This dictionary lies one level below an indirect object, so the chain that just fits under the
  // source's root is one level too deep here.
  const CosObj deeper = HostObjects_NewDict(&target_, kDirect);
  HostObjects_DictPut(to, D_K, deeper);
  // A move that fails must leave the entry in the source, so it may be removed there only after
  // the put has succeeded.
  EXPECT_NE(CatchHostError([&] { QFCosObjCopyEntry(from, D_K, deeper, true, false); }), kNoError);
  EXPECT_TRUE(HostObjects_DictKnown(from, D_K));
  EXPECT_EQ(Syntax(to), "<< /D << >> >>");

  const CosDoc closed = HostObjects_NewDocument();
  HostObjects_CloseDocument(closed);
  // A closed document as the destination gives the null object, not an error.
  EXPECT_EQ(PICosObjCopy(closed, from, false, false), CosObj());
}

TEST_F(ObjectHelpers, ADeepCopyKeepsCyclesSharingAndExactValues) {
  const CosObj shared = Indirect("(shared)");
  const Owned<QSStm, HostUtility_CloseStream> data(host::NewMemoryStream("not really encoded"));
  // The bytes are taken as already encoded although they are no valid Flate data. A copy that
  // decoded and encoded them again could not give them back unchanged.
  const CosObj stream = HostObjects_NewStream(&source_, data.get(), CosStreamForm::kStored,
                                              Parse("<< /Filter /FlateDecode >>"));
  HostObjects_DictPut(stream, kSelf, stream);
  // The number has more digits than 16.16 fixed point can hold, where a step is about 0.000015, so
  // a copy that went through fixed point would show.
  const CosObj root = Parse("<< /R 0.123456789012 /A [1 true /N] >>");
  HostObjects_DictPut(root, S_K, stream);
  HostObjects_DictPut(root, Contents_K, shared);
  // The shared string can now be reached both from the dictionary and from the array. Its copy
  // must be made once and used in both places.
  HostObjects_ArrayPut(HostObjects_DictGet(root, A_K), 3, shared);

  const CosObj copy = CopyCosObjDeep(&target_, root, false, true);
  // The root was direct, yet its copy is indirect as the last argument asks. The array inside
  // stays direct.
  EXPECT_TRUE(HostObjects_IsIndirect(copy));
  EXPECT_FALSE(HostObjects_IsIndirect(HostObjects_DictGet(copy, A_K)));
  EXPECT_EQ(Syntax(HostObjects_DictGet(copy, R_K)), "0.123456789012");
  const CosObj copiedShared = HostObjects_DictGet(copy, Contents_K);
  EXPECT_EQ(HostObjects_ArrayGet(HostObjects_DictGet(copy, A_K), 3), copiedShared);
  EXPECT_NE(copiedShared, shared);

  const CosObj copiedStream = HostObjects_DictGet(copy, S_K);
  // The copied stream refers to itself, not back to the stream in the source document.
  EXPECT_EQ(HostObjects_DictGet(copiedStream, kSelf), copiedStream);
  EXPECT_EQ(DataOf(copiedStream, CosStreamForm::kStored), "not really encoded");
  EXPECT_EQ(Syntax(HostObjects_DictGet(copiedStream, Filter_K)), "/FlateDecode");

  // Sharing leaves what is the destination's as it is.
  EXPECT_EQ(PICosObjCopy(&source_, shared, true, false), shared);
  EXPECT_NE(PICosObjCopy(&source_, shared, false, false), shared);
}

TEST_F(ObjectHelpers, ADeepCopyOfAVeryLongChainNeedsNoStack) {
  constexpr int kLength = 100000;
  CosObj chain = HostObjects_NewInteger(&source_, kIndirect, 42);
  for (int i = 0; i < kLength; ++i) {
    const CosObj link = HostObjects_NewDict(&source_, kIndirect);
    // The chain grows at its head: the new link becomes the chain and the former one its Next
    // entry, so the integer stays at the far end. Copying it with one nested call per link would
    // take 100000 calls.
    HostObjects_DictPut(link, Next_K, std::exchange(chain, link));
  }
  CosObj link = PICosObjCopy(&target_, chain, false, false);
  for (int i = 0; i < kLength; ++i) link = HostObjects_DictGet(link, Next_K);
  EXPECT_EQ(HostObjects_GetDocument(link), &target_);
  EXPECT_EQ(HostObjects_GetIntegerValue(link), 42);
}

}  // namespace
