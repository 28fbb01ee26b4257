// The typed views over PDF objects, on the host's own objects.
#include <gtest/gtest.h>

#include "foundation/atoms.h"
#include "foundation/host_error.h"
#include "foundation/text.h"
#include "hostdata/cos/cos_obj.h"
#include "pdf/cos_document.h"
#include "tezra/owned.h"

namespace {

// PDF syntax is parsed into objects of a host document, and the typed views are laid over them to
// read and edit them. A view refers to its object instead of holding a copy, so an edit through
// one view shows through another. The fixture's document owns what Parse makes and has to outlive
// the views. The last test writes the document out and reads it into a second one, because going
// back to a saved state needs objects that came from a file.
class CosWrappers : public testing::Test {
 protected:
  CCosObj Parse(const std::string& syntax) {
    return host::HandleOf(document_, QPDFObjectHandle::parse(&document_.pdf(), syntax));
  }

  _t_CosDoc document_;
};

TEST_F(CosWrappers, ViewsReadAndEditTheSameObject) {
  const CCosDict dictionary = Parse("<< /A [1 2.5 true /N] /S (a\\000b) >>");
  const CCosArray array = dictionary.get(A_K);
  EXPECT_EQ(array.size(), 4);
  EXPECT_EQ(CCosInteger(array.get(0)).value(), 1);
  EXPECT_EQ(CCosFixed(array.get(1)).value(), 5 * kFixedOne / 2);
  EXPECT_TRUE(CCosBoolean(array.get(2)).value());
  EXPECT_EQ(CCosName(array.get(3)).value(), N_K);
  EXPECT_TRUE(array.get(9).isNull());

  // Step by step: the insert gives [/N 1 2.5 true /N], removeNth drops the last /N, and remove
  // drops the element equal to the first, leaving [1 2.5 true]. The put at index 5 fills 3 and 4
  // with null.
  array.insert(0, array.get(3));
  array.removeNth(4);
  array.remove(array.get(0));
  array.put(5, dictionary.get(S_K));
  EXPECT_EQ(host::ObjectOf(array).unparse(), "[ 1 2.5 true null null <610062> ]");

  EXPECT_TRUE(dictionary.known(S_K));
  dictionary.remove(S_K);
  EXPECT_FALSE(dictionary.known(S_K));
  EXPECT_EQ(dictionary.getCosDoc(), &document_);
  EXPECT_FALSE(dictionary.isIndirect());
  EXPECT_TRUE(dictionary == CCosObj(dictionary.cosObj()));
  EXPECT_FALSE(dictionary == CCosObj(Parse("<< >>")));

  CCosObj doomed = Parse("<< >>");
  doomed.destroy();
  EXPECT_TRUE(doomed.isNull());
}

TEST_F(CosWrappers, StringsGiveAllTheirBytesAndNothingForOtherObjects) {
  const CCosString string = Parse("(a\\000b)");
  // Starts at a wrong value, so that the call has to set it.
  size_t length = 9;
  const char* bytes = string.value(&length);
  EXPECT_EQ(std::string(bytes, length), std::string("a\0b", 3));
  EXPECT_EQ(string.stringValue(), std::string("a\0b", 3));

  const CCosString integer = Parse("12");
  EXPECT_EQ(integer.value(&length), nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(integer.stringValue(), "");
  EXPECT_EQ(integer.getNewQSText(), nullptr);
  // An empty string gives no text either, just like an object that is not a string.
  EXPECT_EQ(CCosString(Parse("()")).getNewQSText(), nullptr);

  const QSText text = CCosString(Parse("<FEFF20AC>")).getNewQSText();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(CQSText::Adopt(text).Utf8(), "\u20AC");
  const CTZStr record = CCosString(Parse("<FEFF20AC>")).tzstrValue();
  EXPECT_EQ(TZStrGetEncoding(record.get()), TZEncoding::kUnicode);
}

TEST_F(CosWrappers, AStreamIsADictionaryWithData) {
  const char data[] = "stream data";
  CQSStm source(data, sizeof data - 1);
  const CCosStream stream =
      HostObjects_NewStream(&document_, source.get(), CosStreamForm::kDecoded, Parse("<< /K 1 >>"));
  // The source is closed before the new stream is read, so the stream must not depend on it any
  // more.
  source.close();
  char buffer[4];
  EXPECT_EQ(source.read(buffer, 1, sizeof buffer), 0);

  // A put on the stream goes into its dictionary, where dict() then finds it.
  stream.put(N_K, Parse("/V"));
  EXPECT_EQ(CCosName(stream.dict().get(N_K)).value(), Validate_K);
  EXPECT_EQ(stream.length(), sizeof data - 1);
  CQSStm reader;
  const QSStm opened = stream.openStream(CosStreamForm::kDecoded);
  const Owned<QSStm, HostUtility_CloseStream> owned(opened);
  EXPECT_EQ(HostUtility_ReadStream(buffer, 1, sizeof buffer, opened), sizeof buffer);
  EXPECT_EQ(std::string(buffer, sizeof buffer), "stre");
}

TEST_F(CosWrappers, RevertGivesBackWhatTheFileHad) {
  const CCosDict root = HostObjects_GetRoot(&document_);
  const CCosDict kept = HostObjects_NewDict(&document_, kIndirect);
  const CCosDict edited = HostObjects_NewDict(&document_, kIndirect);
  // The value is indirect, so the dictionary holds a reference to it; the revert below must bring
  // back that reference.
  edited.put(Keystroke_K, kept);
  edited.put(N_K, Parse("(before)"));
  root.put(A_K, edited);
  _t_CosDoc read("file.pdf", document_.Serialize());

  const CCosDict copy = CCosDict(HostObjects_GetRoot(&read)).get(A_K);
  copy.put(N_K, HostObjects_NewInteger(nullptr, kDirect, 1));
  copy.remove(Keystroke_K);
  // One call undoes both kinds of edit: the replaced value and the removed key.
  copy.revert();
  EXPECT_EQ(CCosString(copy.get(N_K)).stringValue(), "before");
  EXPECT_TRUE(copy.get(Keystroke_K).isIndirect());

  // What the file never had has no saved state.
  const CCosDict fresh = HostObjects_NewDict(&read, kIndirect);
  fresh.put(N_K, Parse("1"));
  fresh.revert();
  EXPECT_TRUE(fresh.known(N_K));
}

}  // namespace
