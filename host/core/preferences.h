// The preferences: values under a section and a key, kept in one text file in the user's folder.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/cabinet.h"

namespace host {

// Starts afresh from the host's defaults and the file, which need not exist. Raises when it cannot
// be read; nothing is saved then, as nothing is before the first load. Each line that is damaged is
// reported and keeps its default, and the file is then never replaced.
void LoadPreferences(const std::filesystem::path& file);

// Applies "SECTION/KEY[/KEY...]=VALUE" for this run only, after the load. The value is true, false,
// an integer or else text. Raises when the assignment is malformed.
void OverridePreference(std::string_view assignment);

// Writes the file if a preference has changed. Raises when it cannot be written, or must not be.
void SavePreferences();

// The value in force, or null; valid until the next change.
const CabinetValue* FindPreference(std::string_view section, std::string_view key);

// Only what differs from the value in force is saved, so that writing back what was read makes no
// default or override permanent.
void SetPreference(std::string_view section, std::string_view key, const CabinetValue& value);

}  // namespace host
