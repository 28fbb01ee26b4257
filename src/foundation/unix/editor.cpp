// The external editor: the user's command template, run through the shell with the file's path as
// a positional parameter, so that no path can change what the command does.
#include "foundation/unix/editor.h"

#include <glib.h>
#include <sys/wait.h>

#include "foundation/alert.h"
#include "foundation/text.h"
#include "tezra/host/application.h"
#include "tezra/unicode.h"

namespace {

constexpr char kRefused[] = ";`$><|'{}*?&";
constexpr char16_t kPathInQuotes[] = u"$1";
constexpr char16_t kPathAlone[] = u"\"$1\"";
// The editor's own complaints are not the user's concern.
constexpr char kQuietSuffix[] = " 2>/dev/null";

void Alert(StrIDS message) {
  CQVAlertEx().IDisplay(AlertIcon::kCaution, AlertButtons::kOk, message);
}

}  // namespace

bool mdIsCommandLineSafe(std::string_view bytes) {
  if (!g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr)) return false;
  return bytes.find_first_of(kRefused) == bytes.npos;
}

std::optional<std::string> EditorCommand(std::u16string_view editorTemplate, int32_t line,
                                         bool& safe) {
  if (editorTemplate.empty()) return std::nullopt;
  // The template's text as it will run, with a mark where the path goes.
  std::u16string text;
  std::vector<size_t> marks;
  bool placed = false;
  for (size_t i = 0; i < editorTemplate.size(); ++i) {
    const char16_t c = editorTemplate[i];
    if (c == u'[') {
      if (line == 0) {
        const size_t close = editorTemplate.find(u']', i);
        if (close == editorTemplate.npos) break;
        i = close;
      }
    } else if (c == u']') {
    } else if (c == u'%') {
      if (++i == editorTemplate.size()) break;
      if (editorTemplate[i] == u'f') {
        marks.push_back(text.size());
        placed = true;
      } else if (editorTemplate[i] == u'n') {
        text += FromUtf8(std::to_string(line));
      } else {
        text += editorTemplate[i];
      }
    } else {
      text += c;
    }
  }
  if (!placed) {
    text += u' ';
    marks.push_back(text.size());
  }
  const std::string checked = ToUtf8(text);
  safe = mdIsCommandLineSafe(checked);

  // Inside the template's double quotes the path is "$1"'s contents, outside a quoted "$1". As in
  // the shell, a backslash takes the character after it as it is, in quotes and out.
  std::u16string command;
  bool quoted = false;
  bool escaped = false;
  size_t next = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    while (next < marks.size() && marks[next] == i) {
      command += quoted ? kPathInQuotes : kPathAlone;
      ++next;
    }
    if (i == text.size()) break;
    if (escaped) {
      escaped = false;
    } else if (text[i] == u'\\') {
      escaped = true;
    } else if (text[i] == u'"') {
      quoted = !quoted;
    }
    command += text[i];
  }
  return ToUtf8(command);
}

bool mdOpenEditor(const char* path, int32_t line) {
  if (!path) {
    Alert(IDS_UNIX_ERROR_LAUNCHING_EXTERNAL_EDITOR);
    return false;
  }
  const CQSText editorTemplate =
      CQSText::Adopt(HostApplication_GetPrefValue("JSPrefs", "EditorPath"));
  bool safe = false;
  const auto command = EditorCommand(editorTemplate.Units(), line, safe);
  if (!command) return false;
  if (!safe) {
    Alert(IDS_UNIX_ERROR_UNSAFE_EXT_EDITOR_CMD_LINE);
    return false;
  }
  const std::string shellCommand = *command + kQuietSuffix;
  const char* arguments[] = {"/bin/sh", "-c", shellCommand.c_str(), "sh", path, nullptr};
  gint status = 0;
  GError* error = nullptr;
  const bool ran =
      g_spawn_sync(nullptr, const_cast<gchar**>(arguments), nullptr, G_SPAWN_CHILD_INHERITS_STDIN,
                   nullptr, nullptr, nullptr, nullptr, &status, &error);
  if (error) g_error_free(error);
  if (!ran || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Alert(IDS_UNIX_ERROR_LAUNCHING_EXTERNAL_EDITOR);
    return false;
  }
  return true;
}
