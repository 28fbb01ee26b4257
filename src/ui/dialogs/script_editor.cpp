// The built-in editor, the external editor on a private temporary file, and the entry that picks
// between them.
#include "ui/dialogs/script_editor.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/alert.h"
#include "foundation/local_strings.h"
#include "foundation/memory.h"
#include "foundation/unix/editor.h"
#include "plugin/scripts/upcalls.h"
#include "runtime/context.h"
#include "runtime/script.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"
#include "tezra/unicode.h"
#include "ui/dialogs/script_text_item.h"
#include "ui/framework/dialog.h"
#include "ui/framework/suites.h"
#include "ui/framework/utils.h"

namespace {

constexpr char kLayoutName[] = "wdgJSEdit";
constexpr uint32_t kLayout = 6100;
constexpr int32_t kStyle = 10;
constexpr WDGItemID kTextItem = WDGCode("text");
constexpr WDGItemID kStatusItem = WDGCode("stat");
constexpr WDGItemID kMessageItem = WDGCode("dsc2");
constexpr WDGItemID kGotoItem = WDGCode("goto");
constexpr WDGItemID kFrameItem = WDGCode("ctx1");
constexpr int32_t kLeastWidth = 488;
constexpr int32_t kLeastHeight = 400;
constexpr char kBoundsSection[] = "JSEditDialogProps";
constexpr char kPrefSection[] = "JSPrefs";

bool BuiltInChosen() { return HostApplication_GetPrefFlag(kPrefSection, "ChooseDialog", true); }

WDGRect Moved(WDGRect r, int32_t dx, int32_t dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

class CJSEdit : public CQorvWDGDialog {
 public:
  explicit CJSEdit(_TextDialogDataRec& record) : record_(record) {}

  void InitSelf() override {
    if (const WDGItem message = Item(kMessageItem)) {
      WDGUtils::SetQSText(message, CQSText(record_.message).get());
    }
    if (const WDGItem status = Item(kStatusItem)) WDGUtils::SetQSText(status, nullptr);
    if (const WDGItem text = Item(kTextItem)) {
      text_ = std::make_unique<CJSEditTextItem>(text, document(), Item(kStatusItem));
      if (!record_.input.isEmpty() && !text_->miSetText(record_.input.get(), IDS_EDITDIALOG_FULL)) {
        // An empty item must not be taken for the script.
        getWDGDialog()->EndModal(handle(), kWDGCancelItem);
      }
      getWDGItem()->Activate(text, true);
      text_->UpdatePositionStatus();
    }
    getWDGDialog()->SetMinSize(handle(), kLeastWidth, kLeastHeight);
    current_ = {0, 0, kLeastWidth, kLeastHeight};
    ReSize(GetPrefBounds());
    ready_ = true;
  }

  WDGRect GetPrefBounds() override {
    const int32_t top = HostApplication_GetPrefInteger(kBoundsSection, "PositionTop", 100);
    const int32_t left = HostApplication_GetPrefInteger(kBoundsSection, "PositionLeft", 100);
    const int32_t width = HostApplication_GetPrefInteger(kBoundsSection, "PositionWidth", 488);
    const int32_t height = HostApplication_GetPrefInteger(kBoundsSection, "PositionHeight", 400);
    return {left, top, left + width, top + height};
  }

  void SetPrefBounds(WDGRect r) override {
    HostShell_SetPrefInteger(kBoundsSection, "PositionTop", r.top);
    HostShell_SetPrefInteger(kBoundsSection, "PositionLeft", r.left);
    HostShell_SetPrefInteger(kBoundsSection, "PositionWidth", r.right - r.left);
    HostShell_SetPrefInteger(kBoundsSection, "PositionHeight", r.bottom - r.top);
  }

  void Notify(WDGNotifier notifier) override {
    CQorvWDGDialog::Notify(notifier);
    if (!ready_ || resizing_) return;
    if (IsNotification(notifier, kWDGBoundsChanged)) {
      ReSize(getWDGDialog()->GetBoundsRect(handle()));
    } else if (IsNotification(notifier, kWDGUserChanged) &&
               getWDGNotifier()->GetItem(notifier) == Item(kGotoItem) && text_) {
      text_->Goto();
    }
  }

  bool ValidateAndSave() override {
    CQSText edited = WDGUtils::GetQSText(Item(kTextItem));
    edited.normalizeEndOfLineFast();
    record_.output = std::move(edited);
    if (!record_.validate || record_.validate(record_)) return true;
    if (text_ && record_.errorLine > 0) text_->SelectLine(record_.errorLine - 1);
    WDGUtils::SetQSText(Item(kMessageItem), CQSText(record_.message).get());
    return false;
  }

  void DestroySelf() override { text_.reset(); }

 private:
  // Items keep their places for sizes under the least one.
  void ReSize(WDGRect r) {
    const int32_t dy = std::max(r.bottom - r.top, kLeastHeight) - (current_.bottom - current_.top);
    const int32_t dx = std::max(r.right - r.left, kLeastWidth) - (current_.right - current_.left);
    if (dx == 0 && dy == 0) return;
    resizing_ = true;
    current_ = {r.left, r.top, r.left + std::max(r.right - r.left, kLeastWidth),
                r.top + std::max(r.bottom - r.top, kLeastHeight)};
    const WDGItemSuite* items = getWDGItem();
    const auto grow = [&](WDGItemID id, bool widen, bool lengthen) {
      if (const WDGItem item = Item(id)) {
        WDGRect b = items->GetBoundsRect(item);
        if (widen) b.right += dx;
        if (lengthen) b.bottom += dy;
        items->SetBoundsRect(item, b);
      }
    };
    grow(kTextItem, true, true);
    grow(kFrameItem, true, true);
    const int32_t mirrored = HostShell_IsUIMirrored() ? 0 : dx;
    if (const WDGItem message = Item(kMessageItem)) {
      WDGRect b = items->GetBoundsRect(message);
      items->SetBoundsRect(message, {b.left, b.top + dy, b.right + mirrored, b.bottom + dy});
    }
    for (const WDGItemID id : {kStatusItem, kWDGOKItem, kWDGCancelItem, kGotoItem}) {
      if (const WDGItem item = Item(id)) {
        items->SetBoundsRect(item, Moved(items->GetBoundsRect(item), mirrored, dy));
      }
    }
    resizing_ = false;
  }

  _TextDialogDataRec& record_;
  std::unique_ptr<CJSEditTextItem> text_;
  WDGRect current_;
  bool ready_ = false;
  bool resizing_ = false;
};

// The engine reports lines from 1; so do the message, the selection and the editor's line.
QSBool ReportErrorToEditor(TZContext, int32_t line, int32_t, const char* message, void* data) {
  auto& record = *static_cast<_TextDialogDataRec*>(data);
  HostApplication_Beep(BeepKind::kError);
  record.message = FromUtf8(std::string(message ? message : "") + LocalText(IDS_JAVASCRIPT_LERROR) +
                            std::to_string(line));
  record.errorLine = std::max(line, 1);
  return 1;
}

QSBool ReportErrorToUser(TZContext, int32_t line, int32_t, const char* message, void* data) {
  auto& record = *static_cast<_TextDialogDataRec*>(data);
  std::string question = LocalText(IDS_JAVASCRIPT_GERROR);
  if (const auto at = question.find("%d"); at != question.npos) {
    question.replace(at, 2, std::to_string(line));
  }
  if (const auto at = question.find("%s"); at != question.npos) {
    question.replace(at, 2, message ? message : "");
  }
  record.message = FromUtf8(message ? message : "");
  const AlertAnswer answer =
      CQVAlertEx::Display(AlertIcon::kQuestion, AlertButtons::kYesNo, question.c_str());
  // "No" keeps the faulty script.
  if (answer == AlertAnswer::kYes) record.errorLine = std::max(line, 1);
  return 1;
}

bool ValidateEditedScript(_TextDialogDataRec& record) {
  const TZErrorProc reporter = BuiltInChosen() ? ReportErrorToEditor : ReportErrorToUser;
  if (record.output.isEmpty()) return true;
  record.errorLine = -1;
  const TZContext scratch = QTZCreateTZContext(TZGetPrivateContext(), {});
  if (!scratch) return false;
  TZContextInsertErrorReporter(scratch, reporter, 1, &record);
  const std::string text = record.output.Utf8();
  const TZScript script = TZScriptCreate(scratch, false, text.c_str(), "", 1);
  TZContextAllowGC(scratch, false, false);
  const bool compiled = script && TZScriptCheckSyntax(scratch, script);
  TZContextAllowGC(scratch, true, false);
  TZScriptDestroy(script);
  TZContextEraseErrorReporter(scratch, reporter, &record);
  TZContextDestroy(scratch);
  return compiled || record.errorLine == -1;
}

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

char* HostCopy(const std::string& bytes) {
  auto* copy = static_cast<char*>(QSSureCalloc(bytes.size() + 1, 1));
  std::memcpy(copy, bytes.c_str(), bytes.size() + 1);
  return copy;
}

}  // namespace

bool InternalEditorDisplay(_TextDialogDataRec& record) {
  CJSEdit dialog(record);
  return dialog.RunModal(kLayoutName, kLayout, kStyle) == kWDGOKItem;
}

QSBool TZEditJavaScript(const char* text, char** edited, QSBool validate) {
  _TextDialogDataRec record;
  const std::string_view given = text ? text : "";
  record.input = IsMarked(given) ? CQSText::FromPdfText(given) : CQSText::FromUtf8(given);
  record.output = CQSText(std::u16string_view{});
  if (validate) record.validate = ValidateEditedScript;
  bool accepted = false;
  if (!BuiltInChosen()) {
    accepted = RunExternalEditor(record);
  } else if (record.input.charLen() > static_cast<size_t>(kScriptTextLimit)) {
    CQVAlertEx().IDisplay(AlertIcon::kStop, AlertButtons::kOk, IDS_EDITDIALOG_FULL);
  } else {
    accepted = InternalEditorDisplay(record);
  }
  if (edited) *edited = HostCopy(accepted ? record.output.Utf8() : std::string());
  return accepted;
}
