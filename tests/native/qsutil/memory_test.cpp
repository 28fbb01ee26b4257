// Copy-on-write blobs, views and byte sources.
#include "Common/QSUtil/Public/Memory.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace QSUtil;
using namespace std::literals;

CMemBlob Blob(std::string_view bytes) {
  return CMemBlob(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string Text(const IConstMem& range) {
  return std::string(reinterpret_cast<const char*>(range.data()), range.size());
}

TEST(MemBlobs, CopiesShareUntilOneWrites) {
  CMemBlob first = Blob("abcd");
  CMemBlob second(first);
  EXPECT_TRUE(first.isShared());
  EXPECT_EQ(first.data(), second.data());
  EXPECT_EQ(second.capacity(), 4u);

  second[1] = 'X';
  EXPECT_EQ(Text(first), "abcd");
  EXPECT_EQ(Text(second), "aXcd");
  EXPECT_FALSE(first.isShared());
  EXPECT_FALSE(second.isShared());
  EXPECT_THROW(second[4] = 'Y', std::out_of_range);

  CMemBlob third(first);
  third.append(Blob("ef"));
  EXPECT_EQ(Text(first), "abcd");
  EXPECT_EQ(Text(third), "abcdef");

  // While shared, a blob has no room of its own beyond its bytes.
  CMemBlob roomy(0UL, 64);
  roomy.append(Blob("ab"));
  EXPECT_EQ(roomy.capacity(), 64u);
  const CMemBlob sharer(roomy);
  EXPECT_EQ(roomy.capacity(), 2u);
  EXPECT_EQ(sharer.capacity(), 2u);
}

TEST(MemBlobs, WindowsAreClippedAndShared) {
  const CMemBlob whole = Blob("wxyz");
  const CMemBlob tail(whole, 2, 3);
  EXPECT_EQ(Text(tail), "yz");
  EXPECT_TRUE(whole.isShared());
  EXPECT_EQ(CMemBlob(whole, 9, 1).size(), 0u);
  EXPECT_EQ(Text(CMemBlob(reinterpret_cast<const unsigned char*>("hello"), 5, 1, kWholeRange)),
            "ello");
  const CConstMem view("view", 4);
  const CMemBlob copied(view);
  EXPECT_NE(copied.data(), view.data());
  EXPECT_EQ(Text(copied), "view");
}

TEST(MemBlobs, GrowInWholeSteps) {
  CMemBlob blob(0UL, 64);
  blob.resize(1);
  EXPECT_EQ(blob.capacity(), 64u);
  blob.resize(200);
  EXPECT_EQ(blob.capacity(), 256u);
  // Growing by whole steps still takes one step more.
  blob.resize(320);
  EXPECT_EQ(blob.capacity(), 384u);

  CMemBlob filled = Blob("abcd");
  filled.resize(2, 0xFF);
  EXPECT_EQ(Text(filled), "ab");
  filled.resize(4, '!');
  EXPECT_EQ(Text(filled), "ab!!");
  filled.reserve(100);
  EXPECT_EQ(filled.capacity(), 100u);
  filled.shrink();
  EXPECT_EQ(filled.capacity(), 4u);
  filled.clear();
  EXPECT_EQ(filled.size(), 0u);
}

TEST(MemBlobs, AppendingABlobToItselfReadsItFirst) {
  CMemBlob blob = Blob("abc");
  blob.shrink();
  blob += blob;
  EXPECT_EQ(Text(blob), "abcabc");
  blob.append(blob.data() + 1, 2);
  EXPECT_EQ(Text(blob), "abcabcbc");
  EXPECT_EQ(Text(Blob("ab") + Blob("cd")), "abcd");
  blob = CMemBlob(blob, 3, 2);
  EXPECT_EQ(Text(blob), "ab");
}

TEST(MemBlobs, ShorterRangesSortFirst) {
  EXPECT_TRUE(Blob("\xFF") < Blob("\x00\x00"sv));
  EXPECT_TRUE(Blob("\x01\x00"sv) < Blob("\x80\x00"sv));
  EXPECT_FALSE(Blob("\x80") < Blob("\x01"));
  EXPECT_TRUE(Blob("ab") <= Blob("ab"));
  EXPECT_TRUE(Blob("ab") == CConstMem("ab", 2));
  EXPECT_FALSE(Blob("ab") == Blob("abc"));
}

TEST(DataSources, HandOutPiecesUntilEmpty) {
  CDataSource source(Blob("12345"));
  EXPECT_EQ(Text(source.getData(2)), "12");
  EXPECT_EQ(Text(source.getData(2)), "34");
  EXPECT_EQ(Text(source.getData(2)), "5");
  EXPECT_FALSE(source.more());
  source.reset();
  EXPECT_TRUE(source.more());
  EXPECT_EQ(Text(source.getData(9)), "12345");
}

}  // namespace
