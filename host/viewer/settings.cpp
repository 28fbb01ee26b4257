// What the viewer says of itself and of its user, and its settings, which are preferences.
#include <glib.h>

#include <algorithm>
#include <sstream>

#include "core/error.h"
#include "core/preferences.h"
#include "core/text.h"
#include "tezra/host/application.h"
#include "tezra/host/capability.h"
#include "tezra/host/messaging.h"
#include "tezra/host/shell.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"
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

enum class Form { kFlag, kInteger, kName, kColor };

struct Flag {
  AppPreference key;
  const char* name;
  Form form;
  int32_t initial;
};

constexpr Flag kFlags[] = {
    {AppPreference::kHorizontalToolbar, "HorizontalToolbar", Form::kFlag, true},
    {AppPreference::kVerticalToolbar, "VerticalToolbar", Form::kFlag, true},
    {AppPreference::kOpenInPlace, "OpenInPlace", Form::kFlag, false},
    {AppPreference::kFullScreenColor, "FullScreenColor", Form::kColor, 0},
    {AppPreference::kFullScreenDelay, "FullScreenTimeDelay", Form::kInteger, 5},
    {AppPreference::kFullScreenLoop, "FullScreenLoop", Form::kFlag, false},
    {AppPreference::kFullScreenUseTimer, "FullScreenUseTimer", Form::kFlag, false},
    {AppPreference::kFullScreenTransition, "FullScreenTransition", Form::kName, 0},
    {AppPreference::kFullScreenClick, "FullScreenClickAdvances", Form::kFlag, true},
    {AppPreference::kFullScreenEscape, "FullScreenEscapeExits", Form::kFlag, true},
    {AppPreference::kFullScreenCursor, "FullScreenCursor", Form::kInteger, 0},
    {AppPreference::kFullScreenPageTiming, "FullScreenUsePageTiming", Form::kFlag, false},
};

// A colour is kept as its space and components, as in "1 65536 0 0 0".
std::string ColorText(const PDColorValueRec& color) {
  std::string text = std::to_string(static_cast<int>(color.space));
  for (const QSFixed value : color.value) text += ' ' + std::to_string(value);
  return text;
}

PDColorValueRec ColorOf(const std::string& text) {
  PDColorValueRec color{};
  int space = 0;
  std::istringstream in(text);
  in >> space;
  for (QSFixed& value : color.value) in >> value;
  const bool known = space == 0 || space == 1 || space == 2 || space == 127;
  if (in.fail() || !known) return {};
  color.space = static_cast<PDColorSpace>(space);
  return color;
}

const Flag& FlagOf(AppPreference key, Form form) {
  const Flag* flag = std::ranges::find(kFlags, key, &Flag::key);
  Require(flag != std::end(kFlags) && flag->form == form, "The viewer has no such setting.");
  return *flag;
}

// By IdentityField. The login name is the system's.
constexpr const char* kIdentityKeys[] = {nullptr,     "Name",       "Corporation",
                                         "Email",     "Department", "Title",
                                         "FirstName", "LastName",   "CorporationAbbreviation"};

const Flag& FlagOf(AppPreference key) {
  const Flag* flag = std::ranges::find(kFlags, key, &Flag::key);
  Require(flag != std::end(kFlags), "The viewer has no such setting.");
  return *flag;
}

std::string NameSetting(const Flag& flag) {
  const Owned<char*, HostUtility_Free> text(
      HostApplication_GetPrefString(kViewerSection, flag.name));
  return text ? text.get() : "";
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
  // Valid until the next call.
  static std::string text;
  static PDColorValueRec color;
  const Flag& flag = FlagOf(key);
  switch (flag.form) {
    case Form::kFlag:
      return {HostApplication_GetPrefFlag(kViewerSection, flag.name, flag.initial)};
    case Form::kInteger:
      return {HostApplication_GetPrefInteger(kViewerSection, flag.name, flag.initial)};
    case Form::kName:
      text = NameSetting(flag);
      return {.text = text.c_str()};
    case Form::kColor:
      color = ColorOf(NameSetting(flag));
      return {.color = &color};
  }
  return {};
}

void HostApplication_SetAppPreference(AppPreference key, AppPreferenceValue value) {
  const Flag& flag = FlagOf(key);
  switch (flag.form) {
    case Form::kFlag:
      return SetPreference(kViewerSection, flag.name, value.number != 0);
    case Form::kInteger:
      return SetPreference(kViewerSection, flag.name, value.number);
    case Form::kName:
      return SetPreference(kViewerSection, flag.name, std::string(value.text ? value.text : ""));
    case Form::kColor:
      return SetPreference(kViewerSection, flag.name, ColorText(Deref(value.color)));
  }
}

bool HostShell_GetDocPrefBool(QVDoc window, AppPreference key) {
  const auto& own = Live(window).settings;
  return own.contains(key) ? own.at(key) : HostApplication_GetAppPreference(key).number;
}

void HostShell_SetDocPrefBool(QVDoc window, AppPreference key, bool value) {
  Live(window).settings[FlagOf(key, Form::kFlag).key] = value;
}

int32_t HostShell_GetDocPrefInt(QVDoc window, AppPreference key) {
  const auto& own = Live(window).settings;
  if (own.contains(FlagOf(key, Form::kInteger).key)) return own.at(key);
  return HostApplication_GetAppPreference(key).number;
}

void HostShell_SetDocPrefInt(QVDoc window, AppPreference key, int32_t value) {
  Live(window).settings[FlagOf(key, Form::kInteger).key] = value;
}

QSAtom HostShell_GetDocPrefAtom(QVDoc window, AppPreference key) {
  const auto& own = Live(window).settings;
  if (own.contains(FlagOf(key, Form::kName).key)) return static_cast<QSAtom>(own.at(key));
  return HostKernel_AtomFromString(HostApplication_GetAppPreference(key).text);
}

void HostShell_SetDocPrefAtom(QVDoc window, AppPreference key, QSAtom value) {
  Live(window).settings[FlagOf(key, Form::kName).key] = static_cast<int32_t>(value);
}

const PDColorValueRec* HostShell_GetDocPrefColor(QVDoc window, AppPreference key) {
  const auto& own = Live(window).colors;
  if (own.contains(FlagOf(key, Form::kColor).key)) return &own.at(key);
  return HostApplication_GetAppPreference(key).color;
}

void HostShell_SetDocPrefColor(QVDoc window, AppPreference key, const PDColorValueRec* value) {
  Live(window).colors[FlagOf(key, Form::kColor).key] = Deref(value);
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
