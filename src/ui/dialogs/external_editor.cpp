// The external editor, run on a private temporary file until the script it gives back is accepted.
#include "ui/dialogs/external_editor.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <optional>
#include <string>

#include "foundation/alert.h"
#include "foundation/local_strings.h"
#include "foundation/unix/editor.h"

namespace {

// A private folder of its own holds the file while the editor has it.
class EditorFile {
 public:
  EditorFile() {
    gchar* folder = g_dir_make_tmp("tezra-edit-XXXXXX", nullptr);
    if (!folder) return;
    folder_ = folder;
    g_free(folder);
    path_ = folder_ + "/JSEdit.js";
  }
  EditorFile(const EditorFile&) = delete;
  EditorFile& operator=(const EditorFile&) = delete;
  ~EditorFile() {
    if (path_.empty()) return;
    g_remove(path_.c_str());
    g_rmdir(folder_.c_str());
  }

  const char* path() const { return path_.empty() ? nullptr : path_.c_str(); }

  bool Write(const std::string& bytes) const {
    return path() &&
           g_file_set_contents(path(), bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
  }

  std::optional<std::string> Read() const {
    gchar* bytes = nullptr;
    gsize size = 0;
    if (!path() || !g_file_get_contents(path(), &bytes, &size, nullptr)) return std::nullopt;
    std::string text(bytes, size);
    g_free(bytes);
    return text;
  }

 private:
  std::string folder_;
  std::string path_;
};

// One run of the editor on the text; none when the file could not be written or read back.
std::optional<CQSText> EditOnce(const CQSText& text, int32_t line) {
  const EditorFile file;
  std::string bytes = text.Utf8();
  if (!file.Write(bytes)) {
    CQVAlertEx().IDisplay(AlertIcon::kCaution, AlertButtons::kOk,
                          IDS_UNIX_ERROR_LAUNCHING_EXTERNAL_EDITOR);
    return std::nullopt;
  }
  if (!mdOpenEditor(file.path(), line)) return std::nullopt;
  const auto read = file.Read();
  if (!read || !g_utf8_validate(read->data(), static_cast<gssize>(read->size()), nullptr)) {
    CQVAlertEx().IDisplay(AlertIcon::kCaution, AlertButtons::kOk,
                          IDS_UNIX_ERROR_LAUNCHING_EXTERNAL_EDITOR);
    return std::nullopt;
  }
  return CQSText::FromUtf8(*read);
}

}  // namespace

bool RunExternalEditor(_TextDialogDataRec& record) {
  auto edited = EditOnce(record.input, 0);
  while (edited) {
    record.output = *edited;
    if (record.output.Units() == record.input.Units()) return true;
    if (!record.validate || record.validate(record)) return true;
    if (record.errorLine == -1) return false;
    edited = EditOnce(record.output, record.errorLine);
  }
  return false;
}
