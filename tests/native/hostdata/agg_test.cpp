// Tagged values: copies, comparisons, what they own, and their conversions.
#include <gmock/gmock.h>

#include "foundation/stream.h"
#include "native/hostdata/values.h"
#include "tezra/host/document.h"
#include "tezra/host/utility.h"

namespace {

using enum CAgg::CAggType;

// A read stream over bytes that counts how often it is closed.
struct CountedStream {
  // Registers this object's address as the handler's data, so it must stay in place and outlive
  // the stream.
  explicit CountedStream(std::string bytes) : bytes(std::move(bytes)) {
    QSStmHandler handler;
    handler.read = [](char* buffer, size_t count, void* data) {
      auto& self = *static_cast<CountedStream*>(data);
      // Limits the count to the bytes that are left, so a read at the end returns 0.
      const size_t n = std::min(count, self.bytes.size() - self.position);
      std::copy_n(self.bytes.data() + self.position, n, buffer);
      self.position += n;
      return n;
    };
    handler.destroy = [](void* data) { ++static_cast<CountedStream*>(data)->closed; };
    stream = HostUtility_NewStreamFromHandler(&handler, this);
  }

  std::string bytes;
  size_t position = 0;
  int closed = 0;
  QSStm stream;
};

class TaggedValues : public ValueTest {};

TEST_F(TaggedValues, CompareByTypeAndContent) {
  EXPECT_EQ(CAgg(), CAgg());
  EXPECT_NE(CAgg(), CAgg(0));
  EXPECT_EQ(CAgg(7), CAgg(7));
  // The types are compared before the content, so equal numbers of different types differ.
  EXPECT_NE(CAgg(7), CAgg(7.0));
  // CQSText ignores case when compared, while the plain texts on the next line do not.
  EXPECT_EQ(CAgg(CQSText::FromUtf8("Name")), CAgg(CQSText::FromUtf8("NAME")));
  EXPECT_NE(Text("Name"), Text("NAME"));
  // Only the components that the space uses count: one for gray, three for RGB.
  EXPECT_EQ(CAgg(PDColorValueRec{PDColorSpace::kGray, {5, 1, 2, 3}}),
            CAgg(PDColorValueRec{PDColorSpace::kGray, {5, 9, 9, 9}}));
  EXPECT_NE(CAgg(PDColorValueRec{PDColorSpace::kRGB, {5, 1, 2, 3}}),
            CAgg(PDColorValueRec{PDColorSpace::kRGB, {5, 1, 9, 3}}));

  const CosObj object = Parse("[1 2]");
  EXPECT_EQ(CAgg(object), CAgg(object));
  // Objects compare by identity: two arrays parsed from the same syntax are different objects.
  EXPECT_NE(CAgg(object), CAgg(Parse("[1 2]")));
  const CAgg shadow{CCosObjShadow(object)};
  EXPECT_EQ(shadow, CAgg(shadow));

  CAgg map, bigger;
  map["a"] = CAgg(1);
  bigger = map;
  EXPECT_EQ(map, bigger);
  bigger["b"] = CAgg(2);
  EXPECT_NE(map, bigger);
  EXPECT_TRUE(CAgg().toMap().empty());
}

TEST_F(TaggedValues, CopiesAreDeepAndSurviveTheirSource) {
  CAgg value;
  // Creates the levels on the way: a map for the text key, then a list for the index, with void at
  // 0 and 1.
  value["list"][2] = Text("deep");
  CAgg copy = value;
  value["list"][2] = CAgg(1);
  EXPECT_EQ(Describe(copy), R"({list: [void, void, str "deep"]})");

  // Assigning a value one of its own entries reads the entry before letting the old payload go.
  value = value["list"];
  EXPECT_EQ(Describe(value), "[void, void, int 1]");
  const CAgg& itself = value;
  value = itself;
  EXPECT_EQ(Describe(value), "[void, void, int 1]");
  // The element is copied into a temporary first, so it outlives the list that this assignment
  // drops.
  value = CAgg(value.toVector()[2]);
  EXPECT_EQ(Describe(value), "int 1");
}

TEST_F(TaggedValues, EmptyCollections) {
  CAgg map, atoms, vector;
  map.toMap();
  atoms.toQSAtomMap();
  vector.toVector();
  // Only the two kinds of map can report true; an empty list and a void value both report false.
  EXPECT_TRUE(map.isCollectionTypeEmpty());
  EXPECT_TRUE(atoms.isCollectionTypeEmpty());
  EXPECT_FALSE(vector.isCollectionTypeEmpty());
  EXPECT_FALSE(CAgg().isCollectionTypeEmpty());
}

TEST_F(TaggedValues, AStreamIsClosedOnceByTheLastCopyThatMayCloseIt) {
  CountedStream kept("bytes");
  {
    // With 0 the value merely borrows the stream: neither it nor its copy closes it, and the
    // caller does so below.
    CAgg value(kept.stream, 0);
    CAgg copy = value;
  }
  EXPECT_EQ(kept.closed, 0);
  HostUtility_CloseStream(kept.stream);

  CountedStream owned("bytes");
  {
    CAgg value(owned.stream, 1);
    CAgg copy = value;
    EXPECT_EQ(copy, value);
    // The copy still holds the stream, so dropping the first holder must not close it.
    value = CAgg();
    EXPECT_EQ(owned.closed, 0);
    EXPECT_EQ(Describe(copy), "type 22");
    // Reads the bytes out into a text, after which this last holder has no more need of the
    // stream.
    copy.convert(kTZStr);
    EXPECT_EQ(Describe(copy), R"(str "bytes")");
  }
  EXPECT_EQ(owned.closed, 1);
}

TEST_F(TaggedValues, ALongMarkedStreamBecomesOneTextWithOneMark) {
  std::string bytes = "\xFE\xFF";
  // Each step adds the unit for "a", and each third step adds a zero unit after it, which must not
  // end the text. The explicit length 4 keeps the zeros in the literal. In all that is 2 + 5000 *
  // 2 + 1666 * 2 = 13334 bytes.
  for (int i = 0; i < 5000; ++i) bytes += std::string("\0a\0\0", 4).substr(0, i % 3 == 2 ? 4 : 2);
  CountedStream source(bytes);
  CAgg value(source.stream, 1);
  TZStr str = value.toTZStr();
  EXPECT_EQ(TZStrGetEncoding(str), TZEncoding::kUnicode);
  // Byte for byte the same: the mark at the start is kept, and none is added further on.
  EXPECT_EQ(TZStrView(str), bytes);
  // Closed by the conversion already, as the value is still alive here.
  EXPECT_EQ(source.closed, 1);
}

TEST_F(TaggedValues, CopiedActionsLiveAsLongAsAHolder) {
  const CosObj action = Parse("<< /S /JavaScript /JS (1) >>");
  PDActionClipboardData data = HostDocument_ActionCopyToClipboardData(action);
  CAgg value(data);
  {
    CAgg copy = value;
    EXPECT_EQ(copy, value);
  }
  EXPECT_EQ(value.toPDActionClipboardData(), data);
  // Copying the same action again makes separate data, and values compare the data by identity.
  EXPECT_NE(CAgg(HostDocument_ActionCopyToClipboardData(action)), value);

  PDActionClipboardData lasting = nullptr;
  {
    CAgg kept(HostDocument_ActionCopyToClipboardData(action));
    // With keep set, the data outlives the value, and the duty to destroy it passes to the caller.
    lasting = kept.toPDActionClipboardData(/*keep=*/1);
  }
  // No value holds it any more, but the data is still there, for the caller to destroy once.
  HostDocument_DestroyActionClipboardData(lasting);
}

}  // namespace
