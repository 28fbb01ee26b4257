// Loads, overrides and saves the preferences, and serves them to plug-ins.
#include "core/preferences.h"

#include "core/atomic_file.h"
#include "core/cabinet_format.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/report.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"
#include "tezra/unicode.h"

namespace host {
namespace {

// Where this host starts out otherwise than a plug-in would assume.
constexpr std::string_view kDefaults = "JSPrefs/ConsoleOpen=true\n";

struct Preferences {
  std::filesystem::path file;  // Empty unless it was loaded.
  Cabinet stored;              // What the file is to hold.
  Cabinet inForce;             // The defaults, then what is stored, then the overrides.
  bool changed = false;
  bool damaged = false;  // Some lines could not be read: the file is the user's to mend.
};
Preferences s_preferences;

// Stores those parts of a value that differ from the old one, which may be null.
void StoreDifference(Cabinet& stored, std::string_view key, const CabinetValue* old,
                     const CabinetValue& value) {
  if (old && *old == value) return;
  const auto* before = std::get_if<BoxedCabinet>(old);
  const auto* after = std::get_if<BoxedCabinet>(&value);
  if (!before || !after) return stored.Put(key, value);

  Cabinet& nested = stored.EnsureCabinet(key);
  for (const std::string& inner : before->get()->Keys()) {
    if (!after->get()->Find(inner)) nested.Remove(inner);
  }
  for (const std::string& inner : after->get()->Keys()) {
    StoreDifference(nested, inner, before->get()->Find(inner), *after->get()->Find(inner));
  }
}

template <class T>
const T* Find(const char* section, const char* key) {
  return std::get_if<T>(FindPreference(&Deref(section), &Deref(key)));
}

void Set(const char* section, const char* key, const CabinetValue& value) {
  SetPreference(&Deref(section), &Deref(key), value);
}

}  // namespace

void LoadPreferences(const std::filesystem::path& file) {
  s_preferences = {};
  std::error_code ignored;
  const bool absent = status(file, ignored).type() == std::filesystem::file_type::not_found;
  const std::string lines = absent ? "" : ReadWholeFile(file);
  s_preferences.inForce = ParseCabinet(kDefaults, "the defaults");
  // What is stored overrides a default, so a value that cannot take its place is damage too.
  std::vector<std::string> damaged;
  ParseAssignments(
      lines, file.string(), "SECTION/KEY=VALUE",
      [](std::string_view path, const CabinetValue& value) {
        return PutAtPath(s_preferences.inForce, path, value) &&
               PutAtPath(s_preferences.stored, path, value);
      },
      &damaged);
  for (const std::string& message : damaged) {
    Report("tezra-host: " + message + "; the default holds, and the file is kept as it is.");
  }
  s_preferences.damaged = !damaged.empty();
  s_preferences.file = file;
}

void OverridePreference(std::string_view assignment) {
  const size_t equals = assignment.find('=');
  const std::string_view path = assignment.substr(0, equals);
  const std::string_view text = assignment.substr(equals + 1);
  const bool wellFormed = equals != assignment.npos && path.find('/') != path.npos &&
                          !path.starts_with('/') && !path.ends_with('/');
  if (!wellFormed ||
      !PutAtPath(s_preferences.inForce, path, ParseFlagOrInteger(text).value_or(TextValue(text)))) {
    Raise(kErrorBadParameter, std::string(assignment) + ": expected SECTION/KEY=VALUE");
  }
}

void SavePreferences() {
  if (!s_preferences.changed || s_preferences.file.empty()) return;
  if (s_preferences.damaged) {
    Raise(kErrorFileWrite, s_preferences.file.string() +
                               ": the changed preferences are not saved, so that the lines that "
                               "could not be read stay as they are.");
  }
  std::error_code ignored;  // Replacing the file tells why the folder is not there.
  create_directories(s_preferences.file.parent_path(), ignored);
  ReplaceFile(s_preferences.file, FormatCabinet(s_preferences.stored));
  s_preferences.changed = false;
}

const CabinetValue* FindPreference(std::string_view section, std::string_view key) {
  const Cabinet* values = s_preferences.inForce.FindCabinet(section);
  return values ? values->Find(key) : nullptr;
}

void SetPreference(std::string_view section, std::string_view key, const CabinetValue& value) {
  const CabinetValue* old = FindPreference(section, key);
  if (old && *old == value) return;

  // What cannot be written is refused now, lest it make every later save fail.
  Cabinet trial;
  trial.Put(key, value);
  FormatCabinet(trial);

  StoreDifference(s_preferences.stored.EnsureCabinet(section), key, old, value);
  s_preferences.inForce.EnsureCabinet(section).Put(key, value);
  s_preferences.changed = true;
}

bool HostApplication_GetPrefFlag(const char* section, const char* key, bool fallback) {
  const auto* flag = Find<bool>(section, key);
  return flag ? *flag : fallback;
}

int32_t HostApplication_GetPrefInteger(const char* section, const char* key, int32_t fallback) {
  const auto* number = Find<int32_t>(section, key);
  return number ? *number : fallback;
}

char* HostApplication_GetPrefString(const char* section, const char* key) {
  if (const auto* bytes = Find<std::string>(section, key)) return CopyToBlock(*bytes);
  const auto* text = Find<BoxedText>(section, key);
  return text ? CopyToBlock(Utf8Of(text->get())) : nullptr;
}

QSText HostApplication_GetPrefValue(const char* section, const char* key) {
  if (const auto* text = Find<BoxedText>(section, key)) return new _t_QSTextRec(*text->get());
  const auto* bytes = Find<std::string>(section, key);
  return bytes ? NewText(FromUtf8(*bytes)) : nullptr;
}

QSCabinet HostApplication_GetPrefCabinet(const char* section, const char* key) {
  const auto* cabinet = Find<BoxedCabinet>(section, key);
  return cabinet ? new Cabinet(*cabinet->get()) : nullptr;
}

void HostShell_SetPrefFlag(const char* section, const char* key, bool value) {
  Set(section, key, value);
}

void HostShell_SetPrefInteger(const char* section, const char* key, int32_t value) {
  Set(section, key, value);
}

void HostShell_SetPrefString(const char* section, const char* key, const char* value) {
  Set(section, key, std::string(&Deref(value)));
}

void HostShell_SetPrefText(const char* section, const char* key, QSConstText value) {
  Set(section, key, BoxedText(Deref(value)));
}

void HostShell_SetPrefCabinet(const char* section, const char* key, QSCabinet value) {
  Set(section, key, BoxedCabinet(Deref(value)));
}

// All sections share one file.
void HostShell_CommitPrefs(const char*) { SavePreferences(); }

}  // namespace host
