// HostSealingInner: signatures; optional.
#pragma once

#include "tezra/host/table.h"

// What the service answers.
inline constexpr int32_t kSealDone = 1;
inline constexpr int32_t kSealFailedWithMessage = -2;
// What a verification's "status" is when the signature holds, and the trust flag for scripts.
inline constexpr int32_t kSealStatusValid = 4;
inline constexpr int32_t kSealTrustScripts = 0x10;
// What is signed and how: script data in the service's own form.
inline constexpr int32_t kSealScriptData = 2;
inline constexpr int32_t kSealOwnFormat = 2;

struct SealSignPreparation {
  size_t size = sizeof(SealSignPreparation);
  void* scriptObject = nullptr;  // What asks for the signature.
  int32_t dataKind = kSealScriptData;
  int32_t format = kSealOwnFormat;
  QSCabinet parameters[3] = {};
  QSText message = nullptr;  // Receives the reason for a failure.
};

struct SealSigning {
  size_t size = sizeof(SealSigning);
  const char* bytes = nullptr;
  size_t length = 0;
  char* signature = nullptr;  // Out, in a block that the caller frees.
  size_t signatureLength = 0;
  QSText message = nullptr;
};

struct SealVerification {
  size_t size = sizeof(SealVerification);
  QSAtom handler = kNullAtom;  // The signature handler's name.
  int32_t dataKind = kSealScriptData;
  int32_t format = kSealOwnFormat;
  QSCabinet parameters = nullptr;
  const char* bytes = nullptr;
  size_t length = 0;
  const char* signature = nullptr;
  size_t signatureLength = 0;
  QSText message = nullptr;
};

#define TEZRA_TABLE HostSealingInner
#define TEZRA_OPERATIONS "tezra/host/sealing_inner.def"
#include "tezra/host/table.inc"
