// Answers permission requests from a file's encryption rights and from plug-ins' handlers.
#include "core/atom.h"
#include "core/error.h"
#include "pdf/document.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"

namespace host {
namespace {

// Records are kept by value under the atom of their name. Registering a name again replaces its
// record here, while a document that was given the earlier one keeps its own copy.
std::map<QSAtom, PermHandler> s_handlers;

bool MayAssemble(QPDF& pdf) { return pdf.allowModifyAssembly() || pdf.allowModifyOther(); }

bool MayFillIn(QPDF& pdf) { return pdf.allowModifyForm() || pdf.allowModifyAnnotation(); }

// Links and annotations need the annotation right alone, form fields and signatures the general
// right as well. So a file that allows annotations but no other change lets a user fill in a form,
// through `MayFillIn`, but not create or delete its fields.
bool MayChange(QPDF& pdf, PermissionObject object) {
  using enum PermissionObject;
  switch (object) {
    case kBookmark:
    case kThumbnail:
      return MayAssemble(pdf);
    case kLink:
    case kAnnot:
      return pdf.allowModifyAnnotation();
    case kForm:
    case kSignature:
      return pdf.allowModifyAnnotation() && pdf.allowModifyOther();
    default:
      return pdf.allowModifyOther();
  }
}

// For someone who has not given the owner's password.
bool UserMay(QPDF& pdf, PermissionObject object, PermissionOperation operation) {
  using enum PermissionOperation;
  switch (operation) {
    case kOpen:
    case kSelect:
    case kFullSave:
    case kOnline:
    case kSummaryView:
    case kAny:
      return true;
    case kCopy:
    case kExport:
    case kSummarize:
      return pdf.allowExtractAll();
    case kAccessible:
      return pdf.allowAccessibility();
    case kPrintHigh:
      return pdf.allowPrintHighRes();
    case kPrintLow:
      return pdf.allowPrintLowRes();
    case kFillIn:
    case kSubmitStandalone:
    case kSpawnTemplate:
    case kBarcodePlaintext:
      return MayFillIn(pdf);
    case kCreate:
    case kDelete:
    case kInsert:
    case kReplace:
    case kReorder:
    case kRotate:
      // Assembly is enough to move or rotate whole pages, but not to change what is on them: a
      // file that allows assembly alone grants `kRotate` on a page and denies `kCrop`, which goes
      // to `MayChange` below.
      return object == PermissionObject::kPage ? MayAssemble(pdf) : MayChange(pdf, object);
    case kModify:
    case kCrop:
    case kImport:
      return MayChange(pdf, object);
    // An operation within the accepted range but not named above, such as `kAll`, is denied.
    default:
      return false;
  }
}

}  // namespace

PermissionStatus HostDocument_RequestPermissionEx(PDDoc doc, PermissionObject object,
                                                  PermissionOperation operation) {
  Require(object >= PermissionObject::kDocument && object <= PermissionObject::kEmbeddedFile &&
              operation >= PermissionOperation::kAll &&
              operation <= PermissionOperation::kBarcodePlaintext,
          "There is no such permission.");
  QPDF& pdf = CosDocOf(doc).pdf();
  // The file's rights bind only a user who opened an encrypted file without the owner's password.
  // The document's handler is not asked here.
  const bool granted =
      !pdf.isEncrypted() || pdf.ownerPasswordMatched() || UserMay(pdf, object, operation);
  return granted ? PermissionStatus::kGranted : PermissionStatus::kDenied;
}

PermissionStatus HostDocument_RequestPermission(PDDoc doc, PermissionObject object,
                                                PermissionOperation operation) {
  const PermissionStatus status = HostDocument_RequestPermissionEx(doc, object, operation);
  const auto authorize = doc->permHandler.authorize;
  // The handler is asked only after the file's rights have granted the request, so it can withdraw
  // a permission but not add one. Without an `authorize` function the status stands.
  return status == PermissionStatus::kGranted && authorize ? authorize(doc, object, operation)
                                                           : status;
}

void HostAuxiliary_RegisterPermHandler(const PermHandler* handler, const char* name) {
  Require(Deref(handler).size == sizeof *handler, "The handler record has the wrong size.");
  s_handlers[AtomOf(&Deref(name))] = *handler;
}

void HostAuxiliary_SetDocPermHandler(PDDoc doc, QSAtom name) {
  // Checked first because `operator[]` would add an empty record for an unknown name.
  Require(s_handlers.contains(name), "There is no such permission handler.");
  Live(doc).permHandler = s_handlers[name];
}

}  // namespace host
