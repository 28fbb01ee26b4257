// Reads the black list, answers the trust manager about it, and asks the trust manager on every
// access to a member.
#include "plugin/security/black_list.h"

#include <map>
#include <memory>
#include <set>
#include <string_view>

#include "foundation/extension.h"
#include "plugin/scripts/doc_flags.h"
#include "plugin/security/trust_status.h"
#include "runtime/typed_values.h"
#include "runtime/upcalls.h"
#include "tezra/host/application.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/data.h"
#include "tezra/host/shell.h"

namespace {

constexpr char kBlackListKey[] = "BlackList";
constexpr char kHandlerName[] = "VNTR_JavaScriptTrustManagerActionHandler";

// The members of each class that may not be used, by the atoms of their names.
using BlackList = std::map<QSAtom, std::set<QSAtom>>;
std::unique_ptr<BlackList> s_blackList;

int32_t TrustManagerBlackListCheckProc(PDDoc, const void* data) {
  const auto* names = static_cast<const TrustMemberData*>(data);
  if (!names) return 0;
  const CQSText object(names->objectName);
  const CQSText member(names->memberName);
  if (object.isEmpty() || member.isEmpty()) return 0;
  if (!s_blackList) return 1;
  const auto members = s_blackList->find(object.getQSAtom());
  return members == s_blackList->end() || !members->second.contains(member.getQSAtom());
}

struct JavaScriptTrustManagerActionHandler {
  static bool Register() {
    if (!m_Registered) {
      m_ActionHandler.check = MakeCallback(TrustManagerBlackListCheckProc);
      m_ActionHandler.saveData = MakeCallback(SaveData);
      HostAuxiliary_RegisterTrustActionHandler(&m_ActionHandler, kHandlerName);
      m_Registered = true;
    }
    return true;
  }

  // The host calls this too, when it wants the handler to let go of what it holds.
  static void SaveData() {
    if (std::exchange(m_Registered, false)) {
      HostAuxiliary_UnregisterTrustActionHandler(&m_ActionHandler, kHandlerName);
    }
    s_blackList.reset();
  }

  static inline TrustActionHandler m_ActionHandler{.action = TrustAction::kUseMember};
  static inline bool m_Registered = false;
};

}  // namespace

void CreateTZObjectTZPropsMap(const CQSText& text) {
  const std::string entries = text.Utf8();
  for (size_t start = 0; start <= entries.size();) {
    const size_t end = std::min(entries.find('|', start), entries.size());
    const std::string_view entry = std::string_view(entries).substr(start, end - start);
    start = end + 1;
    const size_t dot = entry.find('.');
    if (dot == std::string_view::npos) continue;
    const std::string object(entry.substr(0, dot));
    const std::string member(entry.substr(dot + 1, entry.find('.', dot + 1) - dot - 1));
    if (object.empty() || member.empty()) continue;
    (*s_blackList)[HostKernel_AtomFromString(object.c_str())].insert(
        HostKernel_AtomFromString(member.c_str()));
  }
}

bool JSBlackListInit() {
  CJavaScriptTrustStatusModule::Init();
  const Owned<QSCabinet, HostData_DestroyCabinet> perms(
      HostApplication_GetPrefCabinet("FeatureLockdown", "JavaScriptPerms"));
  CQSText text(perms ? HostData_CabinetGetText(perms.get(), kBlackListKey) : nullptr);
  text.stripSpaces(/*everywhere=*/true);
  if (text.isEmpty()) return true;

  RegisterJavaScriptTrustManagerActionHandler();
  if (!s_blackList) s_blackList = std::make_unique<BlackList>();
  CreateTZObjectTZPropsMap(text);
  return true;
}

bool RegisterJavaScriptTrustManagerActionHandler() {
  return JavaScriptTrustManagerActionHandler::Register();
}

void UnregisterJavaScriptTrustManagerActionHandler() {
  JavaScriptTrustManagerActionHandler::SaveData();
}

bool IsJSPropUnSafe(const char* className, const char* member) {
  if (!s_blackList) return false;
  if (!className || !*className || !member || !*member) return true;

  const CQSText object = CQSText::FromPdfText(className);
  const CQSText name = CQSText::FromPdfText(member);
  const TrustMemberData names{object.get(), name.get()};
  // The document whose code used the member, whichever document's run it is in.
  const PDDoc doc = CallingDocument();
  const bool isAllowed = HostAuxiliary_TrustManagerQuery(doc, TrustAction::kUseMember, &names);
  if (!isAllowed && doc) {
    TZSetDocScriptsBlackListed(doc, true);
    if (TZDocClosing(doc)) TZSetDocClosingCancelled(doc, true);
    if (const QVDoc window = HostApplication_DocFromPDDoc(doc)) HostShell_UpdateDocStatus(window);
  }
  return !isAllowed;
}
