// What the viewer says of itself and of its user, and its settings, which are preferences.
#include <glib.h>

#include <algorithm>

#include "core/error.h"
#include "core/preferences.h"
#include "core/text.h"
#include "tezra/host/application.h"
#include "tezra/host/capability.h"
#include "tezra/host/messaging.h"
#include "tezra/host/shell.h"
#include "tezra/unicode.h"
#include "viewer/window.h"

namespace host {
namespace {

constexpr char kViewerSection[] = "Viewer";
constexpr char kIdentitySection[] = "Identity";

// Scripts test the viewer's version for features, so it is that of the tables that it serves.
constexpr uint16_t kMajorVersion = 8;
constexpr uint16_t kMinorVersion = 0;

constexpr std::pair<std::string_view, const char*> kConfiguration[] = {
    {"Product", "tezra-host"},
    {"Variation", "Stand-in"},
};

struct Flag {
  AppPreference key;
  const char* name;
  bool initial;
};

constexpr Flag kFlags[] = {
    {AppPreference::kHorizontalToolbar, "HorizontalToolbar", true},
    {AppPreference::kVerticalToolbar, "VerticalToolbar", true},
    {AppPreference::kOpenInPlace, "OpenInPlace", false},
};

// By IdentityField. The login name is the system's.
constexpr const char* kIdentityKeys[] = {nullptr,     "Name",       "Corporation",
                                         "Email",     "Department", "Title",
                                         "FirstName", "LastName",   "CorporationAbbreviation"};

const Flag& FlagOf(AppPreference key) {
  const Flag* flag = std::ranges::find(kFlags, key, &Flag::key);
  Require(flag != std::end(kFlags), "The viewer has no such setting.");
  return *flag;
}

const char* KeyOf(IdentityField field) {
  const auto index = static_cast<size_t>(field);
  Require(index < std::size(kIdentityKeys) && kIdentityKeys[index],
          "No such identity field is stored.");
  return kIdentityKeys[index];
}

std::string Identity(IdentityField field) {
  if (field == IdentityField::kLoginName) return g_get_user_name();
  const auto* text = std::get_if<BoxedText>(FindPreference(kIdentitySection, KeyOf(field)));
  return text ? Utf8Of(text->get()) : "";
}

}  // namespace

const char* HostKernel_GetConfiguration(QSAtom key) {
  for (const auto& [name, value] : kConfiguration) {
    if (name == HostKernel_AtomToString(key)) return value;
  }
  Raise(kErrorBadParameter, "There is no such configuration key.");
}

void HostApplication_GetVersion(uint16_t* major, uint16_t* minor) {
  Deref(major) = kMajorVersion;
  Deref(minor) = kMinorVersion;
}

// Plug-ins' faults are reported as they happen.
bool HostCapability_DiagnosticsWanted() { return false; }

// This viewer keeps no addresses.
bool HostMessaging_IsAddressBookAvailable() { return false; }

AppPreferenceValue HostApplication_GetAppPreference(AppPreference key) {
  if (key == AppPreference::kUserName) {
    static std::string name;
    name = Identity(IdentityField::kName);
    return {.text = name.empty() ? g_get_user_name() : name.c_str()};
  }
  const Flag& flag = FlagOf(key);
  return {HostApplication_GetPrefFlag(kViewerSection, flag.name, flag.initial)};
}

void HostApplication_SetAppPreference(AppPreference key, AppPreferenceValue value) {
  SetPreference(kViewerSection, FlagOf(key).name, value.number != 0);
}

bool HostShell_GetDocPrefBool(QVDoc window, AppPreference key) {
  const auto& own = Live(window).settings;
  return own.contains(key) ? own.at(key) : HostApplication_GetAppPreference(key).number;
}

void HostShell_SetDocPrefBool(QVDoc window, AppPreference key, bool value) {
  Live(window).settings[FlagOf(key).key] = value;
}

bool HostShell_IsDocToolbarVisible(QVDoc window) {
  return HostShell_GetDocPrefBool(window, AppPreference::kHorizontalToolbar);
}

void HostShell_SetDocToolbarVisible(QVDoc window, bool visible) {
  HostShell_SetDocPrefBool(window, AppPreference::kHorizontalToolbar, visible);
}

void HostApplication_GetIdentity(IdentityField field, QSText text) {
  SetUnits(text, FromUtf8(Identity(field)));
}

void HostApplication_SetIdentity(IdentityField field, QSConstText text) {
  HostShell_SetPrefText(kIdentitySection, KeyOf(field), text);
}

}  // namespace host
