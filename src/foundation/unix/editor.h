// Running the user's external editor on one file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// 0 for text that is not UTF-8 or that holds a character that the shell treats specially.
bool mdIsCommandLineSafe(std::string_view bytes);

// The shell command that "JSPrefs"/"EditorPath" makes for a line (0 for none), in which the file
// stands as "$1"; none when the template is empty. The template's own text is checked, since the
// path is never part of the command's text.
std::optional<std::string> EditorCommand(std::u16string_view editorTemplate, int32_t line,
                                         bool& safe);

// Runs the editor on the file until it exits; true when it exited with status 0. Reports failures
// with an alert. A null path starts nothing.
bool mdOpenEditor(const char* path, int32_t line);
