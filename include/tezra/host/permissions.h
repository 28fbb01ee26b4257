// What a document allows to be done to it, and what its scripts are trusted with.
#pragma once

#include "tezra/types.h"

enum class PermissionObject : int32_t {
  kDocument = 1,
  kPage = 2,
  kLink = 3,
  kBookmark = 4,
  kThumbnail = 5,
  kAnnot = 6,
  kForm = 7,
  kSignature = 8,
  kEmbeddedFile = 9,
};

enum class PermissionOperation : int32_t {
  kAll = 1,
  kCreate = 2,
  kDelete = 3,
  kModify = 4,
  kCopy = 5,
  kAccessible = 6,
  kSelect = 7,
  kOpen = 8,
  kSecure = 9,
  kPrintHigh = 10,
  kPrintLow = 11,
  kFillIn = 12,
  kRotate = 13,
  kCrop = 14,
  kSummarize = 15,
  kInsert = 16,
  kReplace = 17,
  kReorder = 18,
  kFullSave = 19,
  kImport = 20,
  kExport = 21,
  kAny = 22,
  kUnknown = 23,
  kSubmitStandalone = 24,
  kSpawnTemplate = 25,
  kOnline = 26,
  kSummaryView = 27,
  kBarcodePlaintext = 28,
};

enum class PermissionStatus : int16_t { kDenied = -1, kGranted = 0 };

// What interactive form a document has: the upper half of HostAuxiliary_QueryDocForms's answer.
// Pages made from a document's templates may be deleted by whoever may spawn them.
enum class DocFormsLevel : int16_t { kNone = 0, kFields = 1, kTemplates = 2 };

// Takes rights away from the documents that it is put on; it cannot add any.
struct PermHandler {
  size_t size = sizeof(PermHandler);
  PermissionStatus (*authorize)(PDDoc doc, PermissionObject object,
                                PermissionOperation operation) = nullptr;
};

enum class TrustAction : int32_t {
  kPrivilegedScripts = 1,
  kSilentPrinting = 6,
  kUseMember = 9,
  kScriptsWhileDisabled = 10,
};

// What the trust manager passes to the check of kUseMember: the names of the object's class and of
// the member.
struct TrustMemberData {
  QSConstText objectName;
  QSConstText memberName;
};

// Decides one kind of trust question for the trust manager. Its check answers 1 to allow and 0 to
// refuse; save-data is called when the handler is to let go of what it holds, and once more when
// it is unregistered.
struct TrustActionHandler {
  size_t size = sizeof(TrustActionHandler);
  TrustAction action = TrustAction::kUseMember;
  int32_t (*check)(PDDoc doc, const void* data) = nullptr;
  void (*saveData)() = nullptr;
};

// The questions of HostShell_QueryDocDataAccess.
enum class DataAccessQuery : int32_t { kUrl = 0, kPolicyDecides = 4 };
// The key of the address in the cabinet of kUrl.
inline constexpr char kDataAccessUrlKey[] = "URL";
