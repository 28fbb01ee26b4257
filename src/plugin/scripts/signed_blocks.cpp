// Signing scripts and finding the signed blocks of a text.
#include "plugin/scripts/signed_blocks.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Common/QSUtil/Public/BaseEncoding.h"
#include "foundation/cabinet.h"
#include "foundation/host_error.h"
#include "runtime/upcalls.h"
#include "tezra/host/data.h"
#include "tezra/host/kernel.h"
#include "tezra/host/sealing_inner.h"

namespace {

constexpr std::string_view kBeginMarker = "/*BEGIN_SIGNED_DATA[";
constexpr std::string_view kEndMarker = "/*END_SIGNED_DATA[";
constexpr std::string_view kBracket = "]";
constexpr std::string_view kCommentEnd = "*/";
constexpr char kSignatureHandler[] = "Vantor.Sigila";
constexpr char kLineEnds[] = "\r\n";

bool HasSignatureService() { return gHostSealingInnerHFT != nullptr; }

bool IsCharInSet(char byte, const char* set) {
  return set && *set && std::string_view(set).find(byte) != std::string_view::npos;
}

std::string StripChars(std::string_view bytes, const char* set) {
  std::string kept;
  kept.reserve(bytes.size());
  std::ranges::copy_if(bytes, std::back_inserter(kept),
                       [set](char byte) { return !IsCharInSet(byte, set); });
  return kept;
}

// Where each line starts, after a LF, a CR, or a CR and LF together.
std::vector<size_t> FindLineStarts(std::string_view text) {
  std::vector<size_t> starts;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    if (text[at] == '\r' || text[at] == '\n') starts.push_back(at + 1);
  }
  return starts;
}

uint32_t findLine(size_t position, const std::vector<size_t>& lineStarts) {
  return 1 +
         static_cast<uint32_t>(std::ranges::upper_bound(lineStarts, position) - lineStarts.begin());
}

void Report(const char* message) { miPrintToJSConsole(CQSText::FromUtf8(message).get()); }

bool ValidateSignedBlock(std::string_view signedBytes, const QSUtil::CMemBlob& signature) {
  if (!HasSignatureService()) return false;
  const OwnedCabinet parameters(HostData_NewCabinet());
  const OwnedCabinet result(HostData_NewCabinet());
  const CQSText message = CQSText::Adopt(HostData_NewText());
  SealVerification record;
  record.handler = HostKernel_AtomFromString(kSignatureHandler);
  record.parameters = parameters.get();
  record.bytes = signedBytes.data();
  record.length = signedBytes.size();
  record.signature = reinterpret_cast<const char*>(signature.data());
  record.signatureLength = signature.size();
  record.message = message.get();
  if (HostSealingInner_Verify(&record, result.get()) != kSealDone) return false;
  return HostData_CabinetGetInteger(result.get(), "status", 2) == kSealStatusValid &&
         (HostData_CabinetGetInteger(result.get(), "trustFlags", 0) & kSealTrustScripts) != 0;
}

}  // namespace

miBasicString<char> TZSignScript(const char* script, TZObject scriptObject, CQSText& error) {
  miBasicString<char> result;
  if (!script || !scriptObject || !HasSignatureService()) return result;
  const struct Released {
    TZObject object;
    ~Released() { TZObjectRelease(object); }
  } released{scriptObject};

  const OwnedCabinet parameters[3] = {OwnedCabinet(HostData_NewCabinet()),
                                      OwnedCabinet(HostData_NewCabinet()),
                                      OwnedCabinet(HostData_NewCabinet())};
  const CQSText message = CQSText::Adopt(HostData_NewText());
  SealSignPreparation preparation;
  preparation.scriptObject = scriptObject;
  for (int index = 0; index < 3; ++index) preparation.parameters[index] = parameters[index].get();
  preparation.message = message.get();
  void* handle = nullptr;
  void* data = nullptr;
  const int32_t answer = HostSealingInner_BeginSign(&preparation, &handle, &data);
  const HostBlock<void> ownedData(data);
  if (answer != kSealDone) {
    if (answer == kSealFailedWithMessage) error.set(message.get());
    return result;
  }

  const std::string signedBytes = StripChars(script, kLineEnds);
  const CQSText signingMessage = CQSText::Adopt(HostData_NewText());
  SealSigning signing;
  signing.bytes = signedBytes.data();
  signing.length = signedBytes.size();
  signing.message = signingMessage.get();
  const int32_t signedAnswer = HostSealingInner_Sign(handle, data, &signing);
  const HostBlock<char> signature(signing.signature);
  if (signedAnswer == kSealDone) {
    const QSUtil::CMemBlob text = QSUtil::base64Encode(
        QSUtil::CConstMem(signature.get(), signing.signatureLength), 0, nullptr);
    result.append(kBeginMarker)
        .append(reinterpret_cast<const char*>(text.data()))
        .append(kBracket)
        .append(kCommentEnd)
        .append("\n")
        .append(script)
        .append("\n")
        .append(kEndMarker)
        .append(kBracket)
        .append(kCommentEnd);
  }
  return result;
}

miVector<SignedLines> TZValidateSignatures(const CQSText& text) {
  miVector<SignedLines> trusted;
  size_t size = 0;
  const HostBlock<char> copy = text.getStringCopy(&size, CQSText::kUnicode, UnicodeFormat::kUtf8);
  const std::string_view bytes(copy.get(), copy ? size : 0);
  if (bytes.empty()) return trusted;
  std::vector<size_t> lineStarts;
  bool linesFound = false;
  constexpr auto npos = std::string_view::npos;

  for (size_t cursor = 0;;) {
    const size_t begin = bytes.find(kBeginMarker, cursor);
    if (begin == npos) break;
    const size_t signatureStart = begin + kBeginMarker.size();
    const size_t close1 = bytes.find(kBracket, signatureStart);
    if (close1 == npos) {
      Report("missing ] for BEGIN_SIGNED_DATA\n");
      cursor = signatureStart;
      continue;
    }
    const size_t comment1 = bytes.find(kCommentEnd, close1 + 1);
    if (comment1 == npos) {
      Report("missing */ for BEGIN_SIGNED_DATA\n");
      cursor = signatureStart;
      continue;
    }
    const size_t dataStart = comment1 + kCommentEnd.size();
    const size_t end = bytes.find(kEndMarker, dataStart);
    if (end == npos) {
      Report("END_SIGNED_DATA not found\n");
      cursor = dataStart;
      continue;
    }
    const size_t close2 = bytes.find(kBracket, end + kEndMarker.size());
    if (close2 == npos) {
      Report("missing ] for END_SIGNED_DATA\n");
      cursor = end + kEndMarker.size();
      continue;
    }
    if (bytes.find(kCommentEnd, close2 + 1) == npos) {
      Report("missing */ for END_SIGNED_DATA\n");
      cursor = close2 + 1;
      continue;
    }
    cursor = close2 + 1;
    if (dataStart >= end) continue;

    if (!linesFound) {
      lineStarts = FindLineStarts(bytes);
      linesFound = true;
    }
    const std::string signedBytes = StripChars(bytes.substr(dataStart, end - dataStart), kLineEnds);
    const QSUtil::CMemBlob signature = QSUtil::base64Decode(
        QSUtil::CConstMem(bytes.data() + signatureStart, close1 - signatureStart));
    if (ValidateSignedBlock(signedBytes, signature)) {
      trusted.emplace_back(findLine(dataStart, lineStarts) + 1, findLine(end, lineStarts) - 1);
    }
  }
  return trusted;
}
