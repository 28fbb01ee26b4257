// Reads what a document's catalog requires, and keeps the trust that lets its scripts run while
// JavaScript is switched off.
#include "plugin/security/document_trust.h"

#include <algorithm>
#include <optional>
#include <set>

#include "foundation/alert.h"
#include "foundation/atoms.h"
#include "foundation/file.h"
#include "foundation/host_error.h"
#include "foundation/local_strings.h"
#include "foundation/path_name.h"
#include "plugin/scripts/doc_flags.h"
#include "plugin/scripts/document_scripts.h"
#include "plugin/scripts/run_with_event.h"
#include "tezra/host/application.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"
#include "tezra/host/objects.h"

namespace {

// Holds pointers to the lazy atoms, not their values; each comparison dereferences an entry to get
// the atom.
constexpr const CLazyAtom* kHandledRequirements[] = {&EnableJavaScripts_K};

struct TextLess {
  bool operator()(const CQSText& a, const CQSText& b) const { return a.compare(b.get()) < 0; }
};

// The set is created on first use and never destroyed, so it stays usable while the program shuts
// down. A location stays in it until an opening uses it up or it is withdrawn.
std::set<CQSText, TextLess>& TrustedOnce() {
  static auto& locations = *new std::set<CQSText, TextLess>;
  return locations;
}

// The requirements array of the catalog, or null.
CosObj RequirementsOf(PDDoc doc) {
  const CosObj catalog = HostObjects_GetRoot(HostDocument_GetCosDocument(doc));
  return HostObjects_DictKnown(catalog, Requirements_K)
             ? HostObjects_DictGet(catalog, Requirements_K)
             : CosObj{};
}

// An entry that is not a name gives no value, so callers treat a malformed requirement or handler
// as one without a type.
std::optional<QSAtom> NameAt(CosObj dictionary, QSAtom key) {
  const CosObj name = HostObjects_DictGet(dictionary, key);
  if (HostObjects_GetType(name) != CosType::kName) return std::nullopt;
  return HostObjects_GetNameValue(name);
}

// Returns false to stop at the first match, so an enumeration that comes back false means "found".
// RequirementHandlerEnumProc answers the same way.
bool RequirementFindEnumProc(CosObj element, CosObj, void* data) {
  const auto sought = *static_cast<QSAtom*>(data);
  const auto type = NameAt(element, S_K);
  return !(type && IsHandledRequirementType(*type) && *type == sought);
}

bool RequirementHandlerEnumProc(CosObj handler, CosObj, void*) {
  const auto type = NameAt(handler, S_K);
  return !(type && (*type == JS_K || *type == NoOp_K));
}

// Returns true in every case, so one unknown requirement does not keep the later ones from being
// looked at; two unknown ones give two alerts.
bool RequirementEnumProc(CosObj element, CosObj, void*) {
  const auto type = NameAt(element, S_K);
  if (!type || IsHandledRequirementType(*type)) return true;
  const CosObj handlers = HostObjects_DictGet(element, RH_K);
  // The type check comes first because RH may be absent or something other than an array; either
  // counts as unhandled.
  const bool isHandled = HostObjects_GetType(handlers) == CosType::kArray &&
                         !HostObjects_EnumElements(handlers, RequirementHandlerEnumProc, nullptr);
  if (!isHandled) {
    CQVAlertEx().IDisplay(AlertIcon::kNote, AlertButtons::kOk, IDS_REQUIREMENT_NOTKNOWN);
  }
  return true;
}

}  // namespace

bool IsHandledRequirementType(QSAtom type) {
  return std::ranges::any_of(kHandledRequirements,
                             [&](const CLazyAtom* handled) { return *handled == type; });
}

bool DoesDocRequireEnableJS(PDDoc doc, QSBool* enabled) {
  if (!doc) return false;
  auto& flags = DocFlagsMap();
  // Later calls end here with the first decision, so a change of the preference does not alter it
  // while the record exists.
  if (const auto known = flags.find(doc); known != flags.end()) {
    *enabled = known->second.enabledForDocument;
    return known->second.requiresJavaScript;
  }

  const bool mayAsk = TZSetEnableJSWarningFlag(false);
  // The record exists before the user is asked, so a nested call for the same document finds it
  // and does not ask again.
  DocFlags& record = flags[doc];
  bool isRequired = false;
  // A host error ends only this block; the lines after it still fill in the record and put the
  // warning flag back.
  CatchHostError([&] {
    const CosObj requirements = RequirementsOf(doc);
    if (HostObjects_GetType(requirements) == CosType::kNull) return;
    QSAtom sought = EnableJavaScripts_K;
    isRequired = !HostObjects_EnumElements(requirements, RequirementFindEnumProc, &sought);
    if (!isRequired) {
      *enabled = false;
    } else if (HostApplication_GetPrefFlag("JSPrefs", "EnableJS", true)) {
      *enabled = true;
    } else if (AskToGrant(nullptr, LocalText(IDS_JAVASCRIPT_FORCE_EXEC))) {
      *enabled = true;
    } else {
      *enabled = false;
      // Reached only when JavaScript is required, switched off, and the user declined.
      HostAuxiliary_SetDocPermHandler(doc, HostKernel_AtomFromString(kPermHandlerName));
    }
  });
  record.requiresJavaScript = isRequired;
  record.enabledForDocument = *enabled != 0;
  TZSetEnableJSWarningFlag(mayAsk);
  return isRequired;
}

QSBool TZCheckEnableJSRequirement(PDDoc doc) {
  if (!doc) return true;
  // Must start as false: for a document without requirements the call leaves it untouched and then
  // records it.
  QSBool enabled = false;
  const bool isRequired = DoesDocRequireEnableJS(doc, &enabled);
  // Required and granted gives false, required and refused gives true, not required gives false.
  return !enabled && isRequired;
}

void TZUpdateDocTrustedInfo(PDDoc doc) {
  const QSFile file = HostDocument_GetFile(doc);
  const CQSPathName path = file ? CQSFile(file).getPath() : CQSPathName();
  if (!path) return;
  const CQSText location = path.getNewQSText(CQSPathName::kDisplay);
  // The order matters: the one-time trust is tested first and erased by the test, and the viewer
  // is queried only if there was none.
  if ((!location.isEmpty() && isDocTrustedOnceForJavaScript(location)) ||
      HostAuxiliary_TrustManagerQuery(doc, TrustAction::kScriptsWhileDisabled, nullptr)) {
    TZSetDocScriptsTrustedForDisabledJS(doc, true);
  }
}

void CheckDocRequirementHandlers(PDDoc doc) {
  CatchHostError([&] {
    const CosObj requirements = RequirementsOf(doc);
    if (HostObjects_GetType(requirements) != CosType::kNull) {
      HostObjects_EnumElements(requirements, RequirementEnumProc, nullptr);
    }
  });
}

bool DoesAnyOpenDocRequireEnableJS() {
  return std::ranges::any_of(DocFlagsMap(), [](const auto& entry) {
    return entry.second.requiresJavaScript && entry.second.enabledForDocument;
  });
}

void TrustDocOnceForJavaScript(const CQSText& location) {
  if (!location.isEmpty()) TrustedOnce().insert(location);
}

bool isDocTrustedOnceForJavaScript(const CQSText& location) {
  // Erasing is the test: after one TrustDocOnceForJavaScript the first call removes 1 entry and
  // returns true, the second removes 0 and returns false. Trusting a location twice before that
  // still gives one use.
  return TrustedOnce().erase(location) > 0;
}

void ForgetDocTrustedOnce(const CQSText& location) { TrustedOnce().erase(location); }
