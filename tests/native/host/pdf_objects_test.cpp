// The host's PDF objects: handles, containers, streams and copies.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "core/stream.h"
#include "foundation/atoms.h"
#include "foundation/host_error.h"
#include "foundation/stream.h"
#include "pdf/cos_document.h"
#include "tezra/host/objects.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

namespace {

// The temporary stream lives until the end of the full expression, so it is still open while
// ReadAll runs and is closed afterwards.
std::string DataOf(CosObj stream, CosStreamForm form = CosStreamForm::kDecoded) {
  return host::ReadAll(OwnedStream(HostObjects_OpenStream(stream, form)).get());
}

std::string Syntax(CosObj object) { return host::ObjectOf(object).unparseResolved(); }

class PdfObjects : public testing::Test {
 protected:
  // Parsing against the document lets the syntax hold references such as "99 0 R", which belong to
  // that document.
  CosObj Parse(const std::string& syntax) {
    return host::HandleOf(document_, QPDFObjectHandle::parse(&document_.pdf(), syntax));
  }

  // `form` says what `bytes` are: kDecoded bytes get encoded by the /Filter of the attributes,
  // kStored bytes are taken as encoded already. The source is released on return, so later reads
  // cannot lean on it.
  CosObj NewStream(std::string bytes, CosStreamForm form, const std::string& attributes) {
    const OwnedStream source(host::NewMemoryStream(std::move(bytes)));
    return HostObjects_NewStream(&document_, source.get(), form, Parse(attributes));
  }

  _t_CosDoc document_;
};

TEST_F(PdfObjects, AnObjectHasOneHandleAndStaysLiveInItsContainer) {
  const CosObj root = HostObjects_GetRoot(&document_);
  const CosObj array = HostObjects_NewArray(&document_, kDirect);
  // The array goes into the root while still empty and is filled afterwards, so the change must
  // show through the root.
  HostObjects_DictPut(root, A_K, array);
  // Index 2 of an empty array fills 0 and 1 with nulls. The integer is made without a document and
  // belongs to the array's once it is put there.
  HostObjects_ArrayPut(array, 2, HostObjects_NewInteger(nullptr, kDirect, 7));

  EXPECT_EQ(HostObjects_DictGet(root, A_K), array);
  EXPECT_EQ(Syntax(HostObjects_DictGet(root, A_K)), "[ null null 7 ]");
  EXPECT_EQ(HostObjects_GetDocument(HostObjects_ArrayGet(array, 2)), &document_);
  // A null element and an index past the end read alike, as the empty handle.
  EXPECT_EQ(HostObjects_ArrayGet(array, 0), CosObj{});
  EXPECT_EQ(HostObjects_ArrayGet(array, 3), CosObj{});
}

TEST_F(PdfObjects, ReadingAgainMakesNoNewHandlesAndNoChange) {
  const CosObj dictionary = Parse("<< /A [1 null (x) 99 0 R] /D << /N /Name >> /F true >>");
  const auto readAll = [&] {
    // /Dest is not in the dictionary; asking for a missing key must not change the document
    // either.
    std::vector<CosObj> seen{dictionary, HostObjects_DictGet(dictionary, Dest_K)};
    const CosObjEnumProc collect = [](CosObj first, CosObj second, void* data) {
      auto& handles = *static_cast<std::vector<CosObj>*>(data);
      handles.insert(handles.end(), {first, second});
      return true;
    };
    // The loop goes by index because `collect` appends to the vector being walked, which may move
    // its storage. Elements found on the way are walked in their turn.
    for (size_t i = 0; i < seen.size(); ++i) HostObjects_EnumElements(seen[i], collect, &seen);
    return seen;
  };
  const std::vector<CosObj> first = readAll();
  // Two handles to start with, 6 from the three entries of the dictionary, 8 from the four
  // elements of /A, nulls included, and 2 from the one entry of /D: 18. Numbers, names and strings
  // add none.
  EXPECT_EQ(first.size(), 18);
  EXPECT_EQ(readAll(), first);
  EXPECT_FALSE(document_.dirty());
}

TEST_F(PdfObjects, EveryEditCountsAsAChange) {
  const CosObj array = Parse("[1 2 3]");
  const CosObj dictionary = Parse("<< /A 1 >>");
  const CosObj name = HostObjects_NewName(&document_, kIndirect, N_K);
  // The edits run in order on the same array, so each expected text builds on the one before. An
  // insertion at 99 appends, and ArrayRemove takes out only the first of the two equal elements.
  // Once the dictionary is element 0, edits to it show in the array's text.
  const std::pair<std::function<void()>, const char*> edits[] = {
      {[&] { HostObjects_ArrayInsert(array, 1, name); }, "[ 1 3 0 R 2 3 ]"},
      {[&] { HostObjects_ArrayInsert(array, 99, name); }, "[ 1 3 0 R 2 3 3 0 R ]"},
      {[&] { HostObjects_ArrayRemove(array, name); }, "[ 1 2 3 3 0 R ]"},
      {[&] { HostObjects_ArrayRemoveNth(array, 0); }, "[ 2 3 3 0 R ]"},
      {[&] { HostObjects_ArrayPut(array, 0, dictionary); }, "[ << /A 1 >> 3 3 0 R ]"},
      {[&] { HostObjects_DictRemove(dictionary, A_K); }, "[ << >> 3 3 0 R ]"},
      {[&] { HostObjects_DictPut(dictionary, N_K, name); }, "[ << /N 3 0 R >> 3 3 0 R ]"},
  };
  for (const auto& [edit, expected] : edits) {
    const uint64_t before = document_.changeCount();
    // Clearing the flag before each edit makes every edit set it again by itself.
    document_.SetDirty(false);
    edit();
    EXPECT_EQ(Syntax(array), expected);
    EXPECT_TRUE(document_.dirty() && document_.changeCount() > before) << expected;
  }

  HostObjects_Destroy(name);
  HostObjects_Destroy(dictionary);
  EXPECT_EQ(HostObjects_GetType(name), CosType::kNull);
  EXPECT_FALSE(HostObjects_DictKnown(dictionary, N_K));
  // A destroyed direct dictionary loses its entries but keeps its place and its handle in the
  // array.
  EXPECT_EQ(HostObjects_ArrayGet(array, 0), dictionary);
}

TEST_F(PdfObjects, HandlesOfAClosedDocumentRaise) {
  const CosDoc other = HostObjects_NewDocument();
  const CosObj root = HostObjects_GetRoot(other);
  HostObjects_CloseDocument(other);
  EXPECT_EQ(CatchHostError([&] { HostObjects_CloseDocument(other); }), kErrorDocumentClosed);

  // The new document may get the memory of the closed one; even so, the old root's handle must
  // neither equal a new one nor come back to life.
  const Owned<CosDoc, HostObjects_CloseDocument> successor(HostObjects_NewDocument());
  EXPECT_NE(HostObjects_GetRoot(successor.get()), root);
  EXPECT_EQ(CatchHostError([&] { HostObjects_GetType(root); }), kErrorDocumentClosed);
  // The fixture's document was not made by HostObjects_NewDocument, so closing it by handle is
  // refused.
  EXPECT_EQ(CatchHostError([&] { HostObjects_CloseDocument(&document_); }), kErrorBadParameter);
}

// What a part of the host keeps about a document's objects is one thing of each type, apart from
// every other document's, and it goes with the objects.
TEST_F(PdfObjects, WhatIsKeptAboutTheObjectsGoesWithThem) {
  struct Probe {
    std::function<void()> gone;
    ~Probe() {
      if (gone) gone();
    }
  };
  // Declared outside the block because the Probe writes to it while `objects` is being destroyed.
  bool gone = false;
  {
    _t_CosDoc objects;
    objects.Keep<Probe>().gone = [&] { gone = true; };
    objects.Keep<int>() = 7;
    EXPECT_EQ(&objects.Keep<Probe>(), &objects.Keep<Probe>());
    EXPECT_EQ(objects.Keep<int>(), 7);
    // What is kept starts out as a zero value on first use, and the 7 of the other document does
    // not show here.
    EXPECT_EQ(document_.Keep<int>(), 0);
    EXPECT_FALSE(gone);
  }
  EXPECT_TRUE(gone);
}

TEST_F(PdfObjects, RefusesWhatNoFileCouldHold) {
  _t_CosDoc other;
  const CosObj outer = Parse("<< /A << /D << >> >> >>");
  const CosObj inner = HostObjects_DictGet(HostObjects_DictGet(outer, A_K), D_K);
  const auto put = [](CosObj dictionary, CosObj value) {
    return CatchHostError([&] { HostObjects_DictPut(dictionary, N_K, value); });
  };
  // `inner` lies inside `outer`, and both are direct, so this would make a dictionary that
  // contains itself and has no end when written out.
  EXPECT_EQ(put(inner, outer), kErrorNestedTooDeeply);
  EXPECT_EQ(put(inner, HostObjects_NewDict(&other, kDirect)), kErrorForeignObject);
  EXPECT_EQ(put(Parse("[]"), inner), kErrorWrongObjectType);
  // None of the refused calls may leave anything behind.
  EXPECT_EQ(Syntax(inner), "<< >>");

  // The longest chain that is accepted can be saved and read again.
  int length = 0;
  // `length` counts the links accepted before the first refusal, with 1000 as a stop. `last` moves
  // on only after a put succeeds, so the root ends up holding exactly `length` nested
  // dictionaries, and the walk below takes as many steps.
  for (CosObj last = HostObjects_GetRoot(&document_); length < 1000; ++length) {
    const CosObj next = HostObjects_NewDict(&document_, kDirect);
    if (put(last, next) != kNoError) break;
    last = next;
  }
  _t_CosDoc reread("chain.pdf", document_.Serialize());
  CosObj link = HostObjects_GetRoot(&reread);
  for (int i = 0; i < length; ++i) link = HostObjects_DictGet(link, N_K);
  EXPECT_EQ(HostObjects_GetType(link), CosType::kDict);
}

TEST_F(PdfObjects, NumbersKeepTheirValue) {
  for (const QSFixed value : {0, 1, -1, -kFixedOne, 0x1999A, INT32_MAX, INT32_MIN}) {
    EXPECT_EQ(HostObjects_GetFixedValue(HostObjects_NewFixed(&document_, kDirect, value)), value);
  }
  // 0x1999A is 104858, and 104858 / 65536 is about 1.600006. The shorter 1.6 is enough, since 1.6
  // * 65536 = 104857.6 rounds back to 104858.
  EXPECT_EQ(Syntax(HostObjects_NewFixed(&document_, kDirect, 0x1999A)), "1.6");
  EXPECT_EQ(Syntax(HostObjects_NewFloat(&document_, kDirect, 100000.1f)), "100000.1");
  EXPECT_EQ(HostObjects_GetFixedValue(Parse("+.5")), kFixedOne / 2);
  // Fixed values end just below 32768, so larger numbers stop at the limit instead of wrapping;
  // integers below do the same.
  EXPECT_EQ(HostObjects_GetFixedValue(Parse("40000")), INT32_MAX);
  EXPECT_EQ(HostObjects_GetIntegerValue(Parse("-99999999999")), INT32_MIN);
  EXPECT_EQ(CatchHostError([&] { HostObjects_GetFixedValue(Parse("(1)")); }),
            kErrorWrongObjectType);
}

TEST_F(PdfObjects, StringsKeepZerosAndEndInAZeroUnit) {
  size_t size = 0;
  const char* bytes = HostObjects_GetStringValue(Parse("<FEFF00>"), &size);
  EXPECT_EQ(size, 3);
  // Three bytes are one and a half 16-bit units: one zero completes the second unit and two more
  // make the zero unit that ends the string. Both views are given their length because the data
  // itself holds zeros.
  EXPECT_EQ(std::string_view(bytes, 6), std::string_view("\xFE\xFF\0\0\0\0", 6));
}

TEST_F(PdfObjects, StreamsAreEncodedAsTheirAttributesSay) {
  const std::string text(5000, 'x');
  const CosObj stream = NewStream(text, CosStreamForm::kDecoded, "<< /Filter [/FlateDecode] >>");
  EXPECT_EQ(DataOf(stream), text);
  EXPECT_LT(HostObjects_StreamLength(stream), 100);

  // Bytes read as stored and handed back as stored must not be encoded a second time. The filter
  // is a bare name here and an array above; both forms count.
  const CosObj twin = NewStream(DataOf(stream, CosStreamForm::kStored), CosStreamForm::kStored,
                                "<< /Filter /FlateDecode >>");
  EXPECT_EQ(DataOf(twin), text);
  EXPECT_EQ(DataOf(NewStream("", CosStreamForm::kDecoded, "null")), "");

  HostObjects_DictPut(stream, N_K, twin);
  EXPECT_EQ(HostObjects_DictGet(HostObjects_StreamDict(stream), N_K), twin);

  for (const char* attributes : {"<< /Filter /FlateDecode >>", "<< /Filter /Unknown >>"}) {
    const CosObj damaged = NewStream("not encoded", CosStreamForm::kStored, attributes);
    // Making the damaged stream succeeds, since stored bytes are not decoded then; the error comes
    // only when the data is read.
    EXPECT_EQ(CatchHostError([&] { DataOf(damaged); }), kErrorDamagedDocument) << attributes;
  }
}

// Small streams are deflated with small tables; each must still read back whole and find the
// repeats of its first part, as far back as a full window reaches.
TEST_F(PdfObjects, StreamsOfAnySizeDeflateWhole) {
  // A fixed seed gives the same bytes on every run; the unsigned arithmetic wraps by design of the
  // generator.
  uint32_t noise = 1;
  for (const size_t size : {1, 2, 300, 520, 1000, 4096, 40000, 70000, 300000}) {
    std::string bytes;
    // Half of the bytes, at most 30000, are noise that hardly compresses, and the rest repeats
    // them. At size 70000 the repeats lie 30000 bytes back, within deflate's window of 32768. The
    // lower bound of 1 matters for size 1, where half is 0 and the filling loop would have nothing
    // to repeat.
    while (bytes.size() < std::clamp<size_t>(size / 2, 1, 30000)) {
      noise = noise * 1103515245 + 12345;
      bytes += static_cast<char>(noise >> 24);
    }
    while (bytes.size() < size) bytes += bytes.substr(0, size - bytes.size());
    const CosObj stream = NewStream(bytes, CosStreamForm::kDecoded, "<< /Filter /FlateDecode >>");
    EXPECT_EQ(DataOf(stream), bytes) << size;
    // With 1000 bytes, 500 are noise, so finding the repeat leaves room for some overhead below
    // the limit of 600. Smaller sizes are not held to this, as the fixed costs weigh more there.
    if (size >= 1000) {
      EXPECT_LT(HostObjects_StreamLength(stream), size * 6 / 10) << size;
    }
  }
}

TEST_F(PdfObjects, ACopyIsFreshExactAndOutlivesItsSource) {
  const CosObj original = NewStream("data", CosStreamForm::kDecoded,
                                    "<< /Filter /FlateDecode /A [0.123456789012 (s)] >>");
  // The stream refers to itself, so copying has to cope with a cycle, and the copy must point to
  // itself and not to its source.
  HostObjects_DictPut(original, N_K, original);
  HostObjects_DictPut(HostObjects_GetRoot(&document_), S_K, original);
  EXPECT_NE(HostObjects_CopyObject(original, &document_), original);

  _t_CosDoc target;
  CosObj copy;
  {
    _t_CosDoc source("source.pdf", document_.Serialize());
    const CosObj stream = HostObjects_DictGet(HostObjects_GetRoot(&source), S_K);
    const CosObj earlier = HostObjects_CopyObject(stream, &target);
    // Changing the first copy must not show in the second one, which is made from the same source
    // and is expected to have /A still.
    HostObjects_DictRemove(earlier, A_K);
    copy = HostObjects_CopyObject(stream, &target);
  }
  // The source document is gone by now, so all that follows, the stream's data included, must come
  // from the target.
  EXPECT_EQ(HostObjects_DictGet(copy, N_K), copy);
  EXPECT_EQ(Syntax(HostObjects_DictGet(copy, A_K)), "[ 0.123456789012 (s) ]");
  EXPECT_EQ(DataOf(copy), "data");
}

TEST_F(PdfObjects, CopiesAVeryLongChain) {
  constexpr int kLength = 50000;
  CosObj chain = HostObjects_NewInteger(&document_, kIndirect, 42);
  for (int i = 0; i < kLength; ++i) {
    const CosObj link = HostObjects_NewDict(&document_, kIndirect);
    // std::exchange hands over the old head as the value of /Next and makes `link` the new head.
    // The links are indirect, so the limit on nesting direct objects does not stop the chain.
    HostObjects_DictPut(link, Next_K, std::exchange(chain, link));
  }
  _t_CosDoc target;
  // A copy that called itself for each link would go 50000 calls deep here.
  CosObj copy = HostObjects_CopyObject(chain, &target);
  for (int i = 0; i < kLength; ++i) copy = HostObjects_DictGet(copy, Next_K);
  EXPECT_EQ(HostObjects_GetIntegerValue(copy), 42);
  EXPECT_TRUE(HostObjects_IsIndirect(copy));
}

}  // namespace
