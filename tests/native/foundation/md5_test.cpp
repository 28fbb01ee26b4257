// MD5 against the test suite of RFC 1321, of bytes and of host streams.
#include "foundation/md5.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Common/QSUtil/Public/BaseEncoding.h"

namespace {

// Computes digests in one piece, in several pieces and through host streams, and compares them as
// lowercase hexadecimal text. Digest runs the full order of calls, init, updates, final, and Hex
// turns the result into the form the expected values use. The stream tests then check against
// Digest or a known value.
std::string Hex(const uint8_t* digest) {
  const QSUtil::CMemBlob hex = QSUtil::base16Encode(QSUtil::CConstMem(digest, kMD5DigestSize));
  std::string text(reinterpret_cast<const char*>(hex.data()));
  for (char& digit : text) digit = static_cast<char>(std::tolower(digit));
  return text;
}

// The default piece covers any message in one update, and adding SIZE_MAX to 0 ends the loop
// without wrapping. An empty message gets no update at all.
std::string Digest(std::string_view message, size_t piece = SIZE_MAX) {
  MD5Context context;
  MD5Init_common(&context);
  for (size_t at = 0; at < message.size(); at += piece) {
    const std::string_view part = message.substr(at, piece);
    MD5Update_common(&context, reinterpret_cast<const uint8_t*>(part.data()),
                     static_cast<uint32_t>(part.size()));
  }
  uint8_t digest[kMD5DigestSize];
  MD5Final_common(digest, &context);
  // Final must leave the context cleared; the check reads its first bytes as if they were a
  // digest.
  EXPECT_TRUE(MD5DigestIsNull_common(reinterpret_cast<const uint8_t*>(&context)));
  return Hex(digest);
}

TEST(MD5, AgreesWithTheStandardsTestSuite) {
  const std::pair<std::string_view, std::string_view> suite[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [message, digest] : suite) {
    EXPECT_EQ(Digest(message), digest) << message;
    // MD5 works on blocks of 64 bytes, so these sizes fall just short of, on and just past a
    // block. The 80 digits arrive as 63 + 17, 64 + 16 or 65 + 15.
    for (const size_t piece : {1, 63, 64, 65}) EXPECT_EQ(Digest(message, piece), digest);
  }
}

TEST(MD5, DigestsOfHostStreams) {
  // 2500 is 39 blocks of 64 and 4 bytes more, so both whole blocks and a remainder are read.
  const std::string message(2500, 'x');
  QSStm stream = HostUtility_OpenMemoryStream(message.data(), message.size());
  uint8_t* digest = MD5DigestNew_common();
  EXPECT_TRUE(MD5DigestIsNull_common(digest));
  EXPECT_EQ(MD5DigestCalcFromQSStm_common(stream, digest), 2500u);
  EXPECT_EQ(Hex(digest), Digest(message));
  // The stream is now at its end. The digest must become that of an empty message, not keep the
  // earlier result.
  EXPECT_EQ(MD5DigestCalcFromQSStm_common(stream, digest), 0u);
  EXPECT_EQ(Hex(digest), "d41d8cd98f00b204e9800998ecf8427e");
  HostUtility_CloseStream(stream);

  MD5Context context;
  MD5Init_common(&context);
  QSStm writer = MD5CreateQSStm_common(&context);
  EXPECT_EQ(HostUtility_WriteStream("ab", 1, 2, writer), 2u);
  EXPECT_EQ(HostUtility_WriteStream("c", 1, 1, writer), 1u);
  // The writer only feeds the context, which outlives it: after the close, Final still finds the
  // three bytes.
  HostUtility_CloseStream(writer);
  uint8_t written[kMD5DigestSize];
  MD5Final_common(written, &context);
  EXPECT_EQ(Hex(written), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_FALSE(MD5DigestEqual_common(written, digest));
  MD5DigestDelete_common(digest);
}

}  // namespace
