// Matrices and rectangles in dictionaries, content streams and the form XObjects made of them.
#include "hostdata/pdf/content_streams.h"

#include <gtest/gtest.h>

#include "core/stream.h"
#include "foundation/atoms.h"
#include "hostdata/cos/dictionaries.h"
#include "pdf/cos_document.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

namespace {

constexpr QSFixed kOne = kFixedOne;

class ContentStreams : public testing::Test {
 protected:
  CosObj Parse(const std::string& syntax) {
    return host::HandleOf(document_, QPDFObjectHandle::parse(&document_.pdf(), syntax));
  }
  static std::string Syntax(CosObj object) { return host::ObjectOf(object).unparseResolved(); }
  static std::string Entry(CosObj dictionary, QSAtom key) {
    return Syntax(HostObjects_DictGet(dictionary, key));
  }
  // Reads the data with its filters undone, so compressed and plain streams compare alike. The
  // temporary owner closes the stream after ReadAll has returned its bytes.
  static std::string DataOf(CosObj stream) {
    return host::ReadAll(Owned<QSStm, HostUtility_CloseStream>(
                             HostObjects_OpenStream(stream, CosStreamForm::kDecoded))
                             .get());
  }

  _t_CosDoc document_;
};

TEST_F(ContentStreams, RectanglesAreReadAsTheyStand) {
  // The array gives left, bottom, right, top, and the sides are not put in order: a left of 30
  // with a right of 10 stays so. 16.16 fixed point ends just below 32768, so 40000 and -40000 are
  // held to the limits. A missing or non-numeric element makes the whole rectangle zero, not just
  // that side.
  const struct {
    const char* array;
    QSFixedRect rect;
  } cases[] = {
      {"[10 20 30 40]",
       {.left = 10 * kOne, .top = 40 * kOne, .right = 30 * kOne, .bottom = 20 * kOne}},
      {"[30 40 10 20.5]",
       {.left = 30 * kOne, .top = 41 * kOne / 2, .right = 10 * kOne, .bottom = 40 * kOne}},
      {"[40000 -40000 0 0]", {.left = INT32_MAX, .top = 0, .right = 0, .bottom = INT32_MIN}},
      {"[1 2 3]", {}},
      {"[1 2 3 /Four]", {}},
      {"<< >>", {}},
  };
  for (const auto& [array, expected] : cases) {
    // Starts out non-zero, so that a zero result proves the function wrote it.
    QSFixedRect rect{1, 1, 1, 1};
    PICosGetRect(Parse(std::string("<< /R ") + array + " >>"), R_K, rect);
    EXPECT_EQ(rect, expected) << array;
  }

  const CosObj dictionary = Parse("<< /M << >> /A [1] >>");
  QSFixedMatrix matrix;
  // The entry is a dictionary and not an array, so the result is the identity.
  PICosGetMatrix(dictionary, M_K, matrix);
  EXPECT_EQ(matrix, (QSFixedMatrix{kOne, 0, 0, kOne, 0, 0}));
  PICosPutMatrix(&document_, dictionary, M_K, {kOne / 2, 0, 0, 2 * kOne, 3 * kOne, 0});
  EXPECT_EQ(Entry(dictionary, M_K), "[ 0.5 0 0 2 3 0 ]");
  PICosGetMatrix(dictionary, M_K, matrix);
  EXPECT_EQ(matrix, (QSFixedMatrix{kOne / 2, 0, 0, 2 * kOne, 3 * kOne, 0}));

  const CosObj array = HostObjects_DictGet(dictionary, A_K);
  // An entry that already is an array is returned itself, not a copy.
  EXPECT_EQ(PICosArrayEnsure(dictionary, A_K, kDirect), array);
  EXPECT_EQ(Syntax(PICosArrayEnsure(dictionary, M_K, kDirect)), "[ 0.5 0 0 2 3 0 ]");
  HostObjects_DictPut(dictionary, M_K, Parse("<< /X 1 >>"));
  // An entry of another type is replaced by a new empty array, which is also stored in the
  // dictionary, as the next line checks.
  EXPECT_EQ(Syntax(PICosArrayEnsure(dictionary, M_K, kDirect)), "[ ]");
  EXPECT_EQ(Entry(dictionary, M_K), "[ ]");
}

TEST_F(ContentStreams, TextBecomesAContentStreamCompressedWhenLong) {
  CosObj resources;
  // 300 bytes are still stored plainly, and 301 below are compressed, although both calls allow
  // it. Without a box the stream gets one of 100 by 100.
  const CosObj plain =
      PKCreateStreamFromString(&document_, std::string(300, ' '), nullptr, &resources, true);
  EXPECT_FALSE(HostObjects_DictKnown(plain, Filter_K));
  EXPECT_EQ(Entry(plain, BBox_K), "[ 0 0 100 100 ]");
  EXPECT_EQ(Syntax(resources), "<< /ProcSet [ /PDF ] >>");
  EXPECT_EQ(HostObjects_DictGet(plain, Resources_K), resources);

  const QSFixedRect box{.left = 0, .top = kOne, .right = 2 * kOne, .bottom = 0};
  const CosObj packed =
      PKCreateStreamFromString(&document_, std::string(301, ' '), &box, nullptr, true);
  EXPECT_EQ(Entry(packed, Filter_K), "/FlateDecode");
  EXPECT_EQ(Entry(packed, BBox_K), "[ 0 0 2 1 ]");
  EXPECT_EQ(DataOf(packed), std::string(301, ' '));

  // Each text is followed by a line break, and the first empty text ends the list, so "never" is
  // not written.
  const CosObj joined = PKCreateStreamFromStringArray(&document_, {"q", "Q", "", "never"}, nullptr,
                                                      nullptr, true, false);
  EXPECT_EQ(DataOf(joined), "q\nQ\n");
}

TEST_F(ContentStreams, FormsAndTheStreamsThatDrawThem) {
  const CosObj content = PKCreateStreamFromString(&document_, "0 0 m", nullptr, nullptr, false);
  // With false as the last argument the form is a copy, and the content stream keeps its
  // dictionary unchanged.
  const CosObj form = PKStreamToXObject(content, nullptr, nullptr, false);
  EXPECT_NE(form, content);
  EXPECT_FALSE(HostObjects_DictKnown(content, Subtype_K));
  EXPECT_EQ(Entry(form, Subtype_K), "/Form");
  EXPECT_EQ(Entry(form, FormType_K), "1");
  EXPECT_EQ(Entry(form, Matrix_K), "[ 1 0 0 1 0 0 ]");
  EXPECT_EQ(DataOf(form), "0 0 m");

  // A given matrix applies after the form's own.
  HostObjects_DictPut(form, Matrix_K, Parse("[2 0 0 2 0 0]"));
  const QSFixedMatrix shift{kOne, 0, 0, kOne, 5 * kOne, 0};
  // With true the stream is changed in place and the same handle returned. A null matrix leaves
  // the existing one alone.
  EXPECT_EQ(PKStreamToXObject(form, nullptr, nullptr, true), form);
  EXPECT_EQ(Entry(form, Matrix_K), "[ 2 0 0 2 0 0 ]");
  // The shift is applied after the scaling, so it stays 5; the other way round it would be doubled
  // to 10.
  PKStreamToXObject(form, &shift, nullptr, true);
  EXPECT_EQ(Entry(form, Matrix_K), "[ 2 0 0 2 5 0 ]");
  EXPECT_EQ(PKStreamToXObject(CosObj(), &shift, nullptr, true), CosObj());

  const CosObj drawing = PKXObjectToStream(form, nullptr, nullptr);
  // The form's own matrix is not repeated in the drawing: without a given matrix the identity is
  // written.
  EXPECT_EQ(DataOf(drawing), "q 1 0 0 1 0 0 cm /FRM Do Q");
  EXPECT_EQ(HostObjects_DictGet(
                HostObjects_DictGet(HostObjects_DictGet(drawing, Resources_K), XObject_K), FRM_K),
            form);
  // kOne / 3 is 21845 / 65536, about 0.33333, and matrices are written with four decimals.
  const QSFixedMatrix half{kOne / 2, 0, 0, kOne / 3, 0, -kOne};
  EXPECT_EQ(DataOf(PKXObjectToStream(form, &half, nullptr)), "q 0.5 0 0 0.3333 0 -1 cm /FRM Do Q");
}

TEST_F(ContentStreams, LongByteStringsBecomeCompressedStreams) {
  // Empty input gives the null object and not an empty string.
  EXPECT_EQ(PICosObjStringOrStream(&document_, "", 10), CosObj());
  EXPECT_EQ(Syntax(PICosObjStringOrStream(&document_, "abc", 3)), "(abc)");
  // The last argument is the greatest length that may stay a string: 3 bytes fit a limit of 3 but
  // not one of 0.
  const CosObj stream = PICosObjStringOrStream(&document_, "abc", 0);
  EXPECT_EQ(Entry(stream, Filter_K), "[ /FlateDecode ]");
  EXPECT_EQ(DataOf(stream), "abc");
  // This length becomes a stream even under the largest limit, so the function has a ceiling of
  // its own besides the caller's.
  const std::string longest(65536, 'x');
  EXPECT_EQ(HostObjects_GetType(PICosObjStringOrStream(&document_, longest, UINT32_MAX)),
            CosType::kStream);
}

}  // namespace
