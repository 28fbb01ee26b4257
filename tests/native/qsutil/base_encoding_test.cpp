// Base16 and base64 against the vectors of RFC 4648, and PEM blocks.
#include "Common/QSUtil/Public/BaseEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace QSUtil;
using namespace std::literals;

CConstMem Bytes(std::string_view bytes) { return CConstMem(bytes.data(), bytes.size()); }

std::string Text(const IConstMem& range) {
  return std::string(reinterpret_cast<const char*>(range.data()), range.size());
}

// The encoders end their text with a zero byte.
std::string Encoded(const CMemBlob& blob) {
  EXPECT_GT(blob.size(), 0u);
  EXPECT_EQ(blob.data()[blob.size() - 1], 0);
  return std::string(reinterpret_cast<const char*>(blob.data()), blob.size() - 1);
}

TEST(Base64, AgreesWithTheStandardsVectors) {
  const std::pair<std::string_view, std::string_view> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, coded] : vectors) {
    EXPECT_EQ(Encoded(base64Encode(Bytes(plain))), coded);
    EXPECT_EQ(Text(base64Decode(Bytes(coded))), plain);
  }
  const std::string all = [] {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) bytes += char(byte);
    return bytes;
  }();
  EXPECT_EQ(Text(base64Decode(Bytes(Encoded(base64Encode(Bytes(all)))))), all);
}

TEST(Base64, BreaksLinesAndSkipsForeignBytes) {
  EXPECT_EQ(Encoded(base64Encode(Bytes("abcdef"), 4, "\r\n")), "YWJj\r\nZGVm");
  EXPECT_EQ(Encoded(base64Encode(Bytes("abcdef"), 4, "A|")), "YWJj |ZGVm");
  EXPECT_EQ(Encoded(base64Encode(Bytes("abcdef"), 0, "\n")), "YWJjZGVm");
  EXPECT_EQ(Text(base64Decode(Bytes("YWI"))), "ab");
  EXPECT_EQ(Text(base64Decode(Bytes("Y"))), "");
  EXPECT_EQ(Text(base64Decode(Bytes("YW-_"))), Text(base64Decode(Bytes("YW+/"))));
  EXPECT_EQ(Text(base64Decode(Bytes("YQ==YQ=="))), "\x61\x06\x10");
  EXPECT_EQ(Text(base64Decode(Bytes(" Zm9v\r\nYmFy *"))), "foobar");
}

TEST(Base16, AgreesWithTheStandardsVectorsAndGroupsDigits) {
  const std::pair<std::string_view, std::string_view> vectors[] = {
      {"", ""}, {"f", "66"}, {"fo", "666F"}, {"foobar", "666F6F626172"}};
  for (const auto& [plain, coded] : vectors) {
    EXPECT_EQ(Encoded(base16Encode(Bytes(plain))), coded);
    EXPECT_EQ(Text(base16Decode(Bytes(coded))), plain);
  }
  EXPECT_EQ(Encoded(base16Encode(Bytes("\x00\xAB\xFF"sv))), std::string_view("00ABFF"));
  EXPECT_EQ(Encoded(base16Encode(Bytes("\x12\x34\x56"), 4)), "1234 56");
  EXPECT_EQ(Encoded(base16Encode(Bytes("\x12\x34"), 3)), "123 4");
  EXPECT_EQ(Encoded(base16Encode(Bytes("\x12\x34"), 2)), "12 34");
  EXPECT_EQ(Encoded(base16Encode(Bytes("\x12\x34"), 4)), "1234");
  EXPECT_EQ(Text(base16Decode(Bytes("12g4"))), "\x12\x40");
  EXPECT_EQ(Text(base16Decode(Bytes("a"))), "\xA0");
}

constexpr std::string_view kPem =
    "junk -----BEGIN A-----\nZm9v\n-----END B-----\n"
    "-----BEGIN KEY-----\nYmFy\n-----END KEY-----\n"
    "-----BEGIN CERT-----Zm9v-----END CERT----- trailing -----BEGIN KEY-----";

TEST(Pem, ReadsOnlyBlocksWhoseLabelsMatch) {
  PEMList blocks;
  readPEMBundle(Bytes(kPem), virtual_back_inserter(blocks));
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks.front().label, "KEY");
  EXPECT_EQ(Text(blocks.front().data), "bar");
  EXPECT_EQ(blocks.back().label, "CERT");

  EXPECT_EQ(Text(readPEMSingleton(Bytes(kPem), "CERT")), "foo");
  EXPECT_EQ(Text(readPEMSingleton(Bytes(kPem), "NONE", "KEY")), "bar");
  const auto code = [](auto&& work) {
    try {
      work();
    } catch (const SimpleException& exception) {
      return exception.getCode();
    }
    return 0UL;
  };
  EXPECT_EQ(code([] { readPEMSingleton(Bytes(kPem), "NONE"); }), kNoPemBlock);
  EXPECT_EQ(code([] { readPEMSingleton(Bytes(kPem), "KEY", "CERT"); }), kSeveralPemBlocks);
}

}  // namespace
