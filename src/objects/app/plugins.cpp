// `app.plugIns` and the PlugIn objects, which describe the viewer's plug-ins.
#include "objects/app/plugins.h"

#include <cstdio>

#include "foundation/unix/locale.h"
#include "plugin/security/data_access.h"
#include "runtime/clients.h"
#include "runtime/members.h"
#include "runtime/script.h"
#include "tezra/host/application.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

namespace {

constexpr char kPlugInClass[] = "PlugIn";
constexpr char kPlugInKey[] = "PlugIn";
// The name of a plug-in that the viewer no longer knows.
constexpr char kDeadPlugIn[] = "<DEAD PLUGIN OBJECT>";

using PlugInInfo = Owned<QVPlugInInfo*, HostApplication_ReleasePlugInInfo>;

// Asked anew at every read, since the viewer's list may change.
PlugInInfo InfoOf(Call& call) {
  const auto index = static_cast<uint16_t>(GetPrivateNumber(call.self(), kPlugInKey));
  return PlugInInfo(HostApplication_AcquirePlugInInfo(index));
}

std::string NameOf(const PlugInInfo& info) {
  return info ? HostKernel_AtomToString(info->name) : kDeadPlugIn;
}

std::string GetName(Call& call) { return NameOf(InfoOf(call)); }

std::string GetPath(Call& call) {
  const PlugInInfo info = InfoOf(call);
  if (!info || !info->path) return {};
  TZDocPathAccessAttempt(CallingDocument(), nullptr, info->path);
  const HostBlock<char> path(HostUtility_DIPathFromPath(nullptr, info->path));
  return path.get() ? path.get() : "";
}

// Major 8 and minor 0x0105 are 8.15.
double GetVersion(Call& call) {
  const PlugInInfo info = InfoOf(call);
  if (!info) return 0;
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d%d", info->majorVersion, info->minorVersion >> 8,
                info->minorVersion & 0xFF);
  return mdAtof(text);
}

bool GetCertified(Call& call) {
  const PlugInInfo info = InfoOf(call);
  return info && info->certified;
}

bool GetLoaded(Call& call) {
  const PlugInInfo info = InfoOf(call);
  return info && info->loaded;
}

std::string Describe(Call& call) { return "[object PlugIn=\"" + NameOf(InfoOf(call)) + "\"]"; }

constexpr Member kPlugInMembers[] = {
    Getter<GetName>("name"),           Getter<GetPath>("path"),     Getter<GetVersion>("version"),
    Getter<GetCertified>("certified"), Getter<GetLoaded>("loaded"), Method<Describe>("toString"),
    Method<Describe>("valueOf"),
};

TZObject ConstructPlugIn(TZContext context, void* index) {
  const TZObject object = TZObjectCreate(context, kTemporary, kPlugInClass, nullptr);
  if (!object) return nullptr;
  AddMembers(object, kPlugInMembers);
  SetPrivateNumber(object, kPlugInKey, static_cast<uint16_t>(reinterpret_cast<intptr_t>(index)));
  TZClientAddTZObject(context, object, kPlugInClass);
  return object;
}

std::optional<std::vector<TZObject>> GetPlugIns(Call& call) {
  const auto count = static_cast<uint16_t>(HostApplication_CountPlugIns());
  if (count == 0) return std::nullopt;
  std::vector<TZObject> plugIns;
  for (intptr_t index = 0; index < count; ++index) {
    plugIns.push_back(
        TZObjectNewTZObject(call.context(), kPlugInClass, reinterpret_cast<void*>(index)));
  }
  return plugIns;
}

int32_t GetNumPlugIns(Call&) { return HostApplication_CountPlugIns(); }

std::string GetNthPlugInName(Call& call) {
  int32_t index = 0;
  call.Parse(Required("nNum", index));
  if (index < 0 || index >= HostApplication_CountPlugIns()) {
    throw ScriptError(TZErrorType::kInvalidArgs);
  }
  const PlugInInfo info(HostApplication_AcquirePlugInInfo(index));
  if (!info) throw ScriptError(TZErrorType::kInvalidArgs);
  return HostKernel_AtomToString(info->name);
}

constexpr Member kAppPlugInMembers[] = {
    Getter<GetPlugIns>("plugIns"),
    Getter<GetNumPlugIns>("numPlugIns"),
    Method<GetNthPlugInName>("getNthPlugInName"),
};

void AddPlugInMembers(TZContext, TZObject app) { AddMembers(app, kAppPlugInMembers); }

}  // namespace

void QTZPlugInInit() {
  TZRegisterClientTZObject(AddPlugInMembers, "App");
  TZObjectSetConstruct(ConstructPlugIn, kPlugInClass);
}
