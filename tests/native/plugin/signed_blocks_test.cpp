// Signing scripts and validating signed blocks, against a stand-in signature service.
#include "plugin/scripts/signed_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/md5.h"
#include "native/runtime/runtime_test.h"
#include "tezra/host/data.h"
#include "tezra/host/kernel.h"
#include "tezra/host/sealing_inner.h"
#include "tezra/host/shell.h"

namespace {

// A STAND-IN for the host's signature service, for these tests only: a "signature" is the MD5 of
// the signed bytes, and checking one answers whatever the test chose.
struct StandInSealing {
  // The state is static because the table holds plain function pointers, which cannot carry an
  // object. The fixture resets all of it before each test except lastSigned, which keeps the bytes
  // of the latest signing.
  static inline std::string lastSigned;
  static inline int32_t beginAnswer = kSealDone;
  static inline int32_t status = kSealStatusValid;
  static inline int32_t trustFlags = kSealTrustScripts;
  static inline int verifications = 0;

  static std::string Signature(const char* bytes, size_t length) {
    MD5Context context;
    MD5Init_common(&context);
    MD5Update_common(&context, reinterpret_cast<const uint8_t*>(bytes), uint32_t(length));
    std::string digest(kMD5DigestSize, '\0');
    MD5Final_common(reinterpret_cast<uint8_t*>(digest.data()), &context);
    return digest;
  }

  // The message is filled in only for the answer that promises one. The record serves as its own
  // handle, and the data block comes from the host's allocator.
  static int32_t BeginSign(SealSignPreparation* record, void** handle, void** data) {
    if (beginAnswer == kSealFailedWithMessage) {
      HostData_SetTextFromPDFText(record->message, "the stand-in refuses");
    }
    *handle = record;
    *data = HostUtility_Allocate(8);
    return beginAnswer;
  }

  // Keeps a copy of the bytes exactly as they arrive, so a test can see what was left out of them.
  // The digest is raw and may hold zero bytes, so its length travels with it.
  static int32_t Sign(void*, void*, SealSigning* record) {
    lastSigned.assign(record->bytes, record->length);
    const std::string signature = Signature(record->bytes, record->length);
    record->signature = static_cast<char*>(HostUtility_Allocate(signature.size()));
    std::copy(signature.begin(), signature.end(), record->signature);
    record->signatureLength = signature.size();
    return kSealDone;
  }

  // A mismatch is not a failed call: the answer is still kSealDone, and the verdict is in the
  // cabinet's status, 3 when the digest differs. The trust flags are given either way, so the
  // caller has to look at both.
  static int32_t Verify(SealVerification* record, QSCabinet result) {
    ++verifications;
    EXPECT_STREQ(HostKernel_AtomToString(record->handler), "Vantor.Sigila");
    const bool holds = std::string(record->signature, record->signatureLength) ==
                       Signature(record->bytes, record->length);
    HostData_CabinetPutInteger(result, "status", holds ? status : 3);
    HostData_CabinetPutInteger(result, "trustFlags", trustFlags);
    return kSealDone;
  }

  static constexpr HostSealingInnerTable kTable{BeginSign, Sign, Verify};
};

// Puts the service's table behind the global pointer for one test and restores the former pointer
// afterwards, also when the test has set it to null.
class SignedBlocks : public RuntimeTest {
 protected:
  SignedBlocks() {
    saved_ = gHostSealingInnerHFT;
    gHostSealingInnerHFT = &StandInSealing::kTable;
    StandInSealing::beginAnswer = kSealDone;
    StandInSealing::status = kSealStatusValid;
    StandInSealing::trustFlags = kSealTrustScripts;
    StandInSealing::verifications = 0;
    HostShell_SetPrefFlag("JSPrefs", "ConsoleOpen", true);
  }
  ~SignedBlocks() override { gHostSealingInnerHFT = saved_; }

  // Returns the signed block, or an empty string when signing fails; the reason is passed on only
  // if the caller asks for it.
  std::string Sign(const char* script, CQSText* error = nullptr) {
    CQSText ignored;
    const TZObject object = TZObjectCreate(context_, false, "Object", nullptr);
    return std::string(TZSignScript(script, object, error ? *error : ignored));
  }

  // Returns the line ranges of the accepted blocks. Console messages go to standard output, so it
  // is captured around the call, and `console` receives just what this call printed.
  static std::vector<SignedLines> Validate(const std::string& text,
                                           std::string* console = nullptr) {
    testing::internal::CaptureStdout();
    const auto lines = TZValidateSignatures(CQSText::FromUtf8(text));
    const std::string printed = testing::internal::GetCapturedStdout();
    if (console) *console = printed;
    return {lines.begin(), lines.end()};
  }

  const HostSealingInnerTable* saved_;
};

// Both line end characters are dropped from the signed bytes, giving "ab", yet the block keeps the
// script as it was written.
TEST_F(SignedBlocks, SignedScriptsValidateUntilAByteChanges) {
  const std::string block = Sign("a\r\nb");
  EXPECT_EQ(StandInSealing::lastSigned, "ab");
  ASSERT_TRUE(block.starts_with("/*BEGIN_SIGNED_DATA["));
  EXPECT_TRUE(block.ends_with("]*/\na\r\nb\n/*END_SIGNED_DATA[]*/"));
  EXPECT_EQ(block.find('\n'), block.find("]*/") + 3);

  const std::string text = "var before = 1;\n" + block + "\nvar after = 2;\n";
  EXPECT_EQ(Validate(text), (std::vector<SignedLines>{{3, 4}}));
  // Line ends are not signed.
  std::string moved = text;
  moved.replace(moved.find("a\r\nb"), 4, "a\nb");
  EXPECT_EQ(Validate(moved), (std::vector<SignedLines>{{3, 4}}));

  // One bit is flipped in the script, and then one in the signature text between the brackets;
  // either is enough to lose the block.
  for (const size_t at : {text.find("a\r\nb"), text.find('[') + 3}) {
    std::string changed = text;
    changed[at] ^= 1;
    EXPECT_TRUE(Validate(changed).empty()) << at;
  }
}

TEST_F(SignedBlocks, OnlyBlocksTrustedForScriptsCount) {
  const std::string text = Sign("x();");
  // Both conditions must hold. 0x0F lacks the bit 0x10, and the third pair has the bit but status
  // 3. 0x31 contains 0x10, and its other bits do no harm.
  const std::pair<int32_t, int32_t> answers[] = {{4, 0x10}, {4, 0x0F}, {3, 0x10}, {4, 0x31}};
  const bool trusted[] = {true, false, false, true};
  for (size_t row = 0; row < std::size(answers); ++row) {
    StandInSealing::status = answers[row].first;
    StandInSealing::trustFlags = answers[row].second;
    EXPECT_EQ(Validate(text).size(), trusted[row] ? 1u : 0u) << row;
  }
}

TEST_F(SignedBlocks, MalformedBlocksAreReportedAndSkipped) {
  const std::string good = Sign("good();");
  std::string console;
  // An unclosed block runs on to the next end marker.
  EXPECT_TRUE(Validate("/*BEGIN_SIGNED_DATA[abc]*/\nlost();\n" + good, &console).empty());
  // Nothing is reported because an end marker was found, that of the good block; the text between
  // does not match the signature, so both scripts are lost.
  EXPECT_EQ(console, "");
  EXPECT_EQ(Validate(good + "\n/*BEGIN_SIGNED_DATA[abc]*/\nopen();\n" + good, &console),
            (std::vector<SignedLines>{{2, 2}}));
  EXPECT_EQ(console, "");
  EXPECT_EQ(Validate(good + "\n/*BEGIN_SIGNED_DATA[abc]*/\nopen();\n", &console),
            (std::vector<SignedLines>{{2, 2}}));
  EXPECT_EQ(console, "END_SIGNED_DATA not found\n");
  // The scan goes on past a block that it cannot end, and reports each.
  Validate("/*BEGIN_SIGNED_DATA[a]*/\none();\n/*BEGIN_SIGNED_DATA[b]*/\ntwo();\n", &console);
  EXPECT_EQ(console, "END_SIGNED_DATA not found\nEND_SIGNED_DATA not found\n");
  // The end marker lacks its bracket, and so does the begin marker after it. Two messages show
  // that the scan resumes behind the first fault instead of giving up.
  Validate("/*BEGIN_SIGNED_DATA[a]*/x\n/*END_SIGNED_DATA[ /*BEGIN_SIGNED_DATA[b", &console);
  EXPECT_EQ(console, "missing ] for END_SIGNED_DATA\nmissing ] for BEGIN_SIGNED_DATA\n");
  EXPECT_EQ(Validate("/*BEGIN_SIGNED_DATA[abc", &console).size(), 0u);
  EXPECT_EQ(console, "missing ] for BEGIN_SIGNED_DATA\n");
  EXPECT_EQ(Validate("/*BEGIN_SIGNED_DATA[a]*/x\n/*END_SIGNED_DATA[]", &console).size(), 0u);
  EXPECT_EQ(console, "missing */ for END_SIGNED_DATA\n");

  // The count is reset because the calls above have used the service. A block with nothing between
  // its markers is dropped before the service is asked.
  StandInSealing::verifications = 0;
  EXPECT_TRUE(Validate("/*BEGIN_SIGNED_DATA[YQ==]*//*END_SIGNED_DATA[]*/").empty());
  EXPECT_EQ(StandInSealing::verifications, 0);
}

TEST_F(SignedBlocks, NothingIsSignedWithoutTheService) {
  // Signed while the service still answers, so that the last validation gets a well-formed block
  // and can fail only for want of the service.
  const std::string block = Sign("x();");
  CQSText error;
  StandInSealing::beginAnswer = kSealFailedWithMessage;
  EXPECT_EQ(Sign("x();", &error), "");
  EXPECT_EQ(error.Utf8(), "the stand-in refuses");

  gHostSealingInnerHFT = nullptr;
  EXPECT_EQ(Sign("x();"), "");
  EXPECT_TRUE(Validate(block).empty());
  EXPECT_EQ(StandInSealing::verifications, 0);
}

}  // namespace
