// The members of `app` that describe the viewer and change its settings.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "foundation/atoms.h"
#include "foundation/unix/locale.h"
#include "objects/app/app_members.h"
#include "tezra/host/application.h"
#include "tezra/host/messaging.h"
#include "tezra/host/shell.h"

namespace {

using enum AppPreference;

// Any number but zero counts as set.
bool GetFlag(AppPreference key) { return HostApplication_GetAppPreference(key).number != 0; }

void SetFlag(AppPreference key, bool value) { HostApplication_SetAppPreference(key, {value}); }

// A document's window has one toolbar, which stands for both of the application's.
bool AreToolbarsShown(std::initializer_list<AppPreference> toolbars) {
  const QVDoc window = RunningWindow();
  // With a window the list plays no part. Without one, every listed toolbar must be on: horizontal
  // on and vertical off makes `toolbar` false but `toolbarHorizontal` true.
  return window ? HostShell_IsDocToolbarVisible(window) : std::ranges::all_of(toolbars, GetFlag);
}

void ShowToolbars(Call& call, std::initializer_list<AppPreference> toolbars, bool shown) {
  if (const QVDoc window = RunningWindow()) {
    // Only setting is refused for an external document; AreToolbarsShown makes no such test, so
    // reading still works there.
    if (HostApplication_IsDocExternal(window)) throw call.Failure();
    HostShell_SetDocToolbarVisible(window, shown);
  } else {
    for (const AppPreference toolbar : toolbars) SetFlag(toolbar, shown);
  }
}

bool QTZAppGetToolbar(Call&) { return AreToolbarsShown({kHorizontalToolbar, kVerticalToolbar}); }

void QTZAppSetToolbar(Call& call, bool shown) {
  ShowToolbars(call, {kHorizontalToolbar, kVerticalToolbar}, shown);
}

// In a document's run this gives the same answer as `toolbar`, since both ask about the window's
// one toolbar.
bool QTZAppGetToolbarHorizontal(Call&) { return AreToolbarsShown({kHorizontalToolbar}); }

void QTZAppSetToolbarHorizontal(Call& call, bool shown) {
  ShowToolbars(call, {kHorizontalToolbar}, shown);
}

// Always the application's, although a document's script sets that of its window.
bool QTZAppGetToolbarVertical(Call&) { return GetFlag(kVerticalToolbar); }

void QTZAppSetToolbarVertical(Call& call, bool shown) {
  ShowToolbars(call, {kVerticalToolbar}, shown);
}

bool QTZAppGetOpenInPlace(Call&) {
  const QVDoc window = RunningWindow();
  return window ? HostShell_GetDocPrefBool(window, kOpenInPlace) : GetFlag(kOpenInPlace);
}

void QTZAppSetOpenInPlace(Call&, bool inPlace) {
  const QVDoc window = RunningWindow();
  // The same choice as in the getter, so a script reads back the setting it wrote: the window's
  // own while a document runs, leaving the application's preference as it was, and otherwise the
  // preference.
  window ? HostShell_SetDocPrefBool(window, kOpenInPlace, inPlace) : SetFlag(kOpenInPlace, inPlace);
}

const char* QTZAppGetLanguage(Call&) { return HostApplication_GetLanguage(); }

const char* QTZAppGetPlatform(Call&) { return "UNIX"; }

const char* QTZAppGetViewerType(Call&) { return HostKernel_GetConfiguration(Product_K); }

const char* QTZAppGetViewerVariation(Call&) {
  return HostKernel_GetConfiguration(HostKernel_AtomFromString("Variation"));
}

// Version 8.1.2 is 8.102.
double QTZAppGetViewerVersion(Call&) {
  uint16_t major = 0;
  uint16_t minor = 0;
  HostApplication_GetVersion(&major, &minor);
  char text[16];
  // The high byte of minor is the second part of the version and the low byte the third: 0x0102
  // gives 1 * 100 + 2 = 102. Padding to three digits keeps 8.0.5 at 8.005 instead of 8.5. The
  // longest text, "65535.25755", fits the buffer with its end mark.
  std::snprintf(text, sizeof text, "%d.%.3d", major, (minor >> 8) * 100 + (minor & 0xFF));
  return mdAtof(text);
}

bool QTZAppGetAddressBookAvailable(Call&) {
  // The table is tested first because the call goes through it. Where it is missing the answer is
  // false, while mailMsg throws.
  return gHostMessagingHFT && HostMessaging_IsAddressBookAvailable();
}

bool FromPDFConverterEnumProc(const QVConversionHandler* handler, void* names) {
  // The client data is the caller's vector, which outlives the enumeration; the id is copied into
  // a string of its own.
  static_cast<std::vector<std::string>*>(names)->push_back(handler->id);
  return true;
}

// With no handlers the list is empty, whereas printerNames then gives no value.
std::vector<std::string> QTZAppGetFromPDFConverters(Call&) {
  std::vector<std::string> names;
  HostApplication_EnumConversionHandlers(FromPDFConverterEnumProc, &names);
  return names;
}

void QTZAppGetUser(Call& call) {
  // Comes before the preference is read, so a script without the privilege learns nothing, not
  // even whether a name is set.
  call.RequirePrivilege(kBatchOrConsole);
  // When the preference has no text, Return is not called and no value is set here.
  if (const char* name = HostApplication_GetAppPreference(kUserName).text) call.Return(name);
}

constexpr Member kMembers[] = {
    AppProperty<QTZAppGetToolbar, QTZAppSetToolbar>("toolbar"),
    AppProperty<QTZAppGetToolbarVertical, QTZAppSetToolbarVertical>("toolbarVertical"),
    AppProperty<QTZAppGetToolbarHorizontal, QTZAppSetToolbarHorizontal>("toolbarHorizontal"),
    AppGetter<QTZAppGetLanguage>("language"),
    AppGetter<QTZAppGetViewerType>("viewerType"),
    AppGetter<QTZAppGetViewerVersion>("viewerVersion"),
    Getter<QTZAppGetPlatform>("platform"),
    AppProperty<QTZAppGetOpenInPlace, QTZAppSetOpenInPlace>("openInPlace"),
    Getter<QTZAppGetViewerVariation>("viewerVariation"),
    Getter<QTZAppGetAddressBookAvailable>("addressBookAvailable"),
    AppGetter<QTZAppGetFromPDFConverters>("fromPDFConverters"),
    AppGetter<QTZAppGetUser>("user"),
};

}  // namespace

// Constant initialisation, which constinit enforces, makes the list ready before any dynamic
// initialiser runs.
constinit const MemberList kAppViewerMembers = kMembers;
