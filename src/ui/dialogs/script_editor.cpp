// Editing one script in the editor that the user chose, and the syntax check that sends the user
// back to the line of an error.
#include "ui/dialogs/script_editor.h"

#include <algorithm>
#include <cstring>

#include "foundation/alert.h"
#include "foundation/local_strings.h"
#include "foundation/memory.h"
#include "plugin/scripts/upcalls.h"
#include "runtime/context.h"
#include "runtime/script.h"
#include "runtime/upcalls.h"
#include "tezra/host/application.h"
#include "tezra/unicode.h"
#include "ui/dialogs/builtin_editor.h"
#include "ui/dialogs/external_editor.h"
#include "ui/dialogs/script_text_item.h"

namespace {

// Runs one script through the built-in or the external editor, as the preference says, and returns
// the result as a newly allocated string. When checking is asked for, the validation compiles the
// edited text in a context of its own, with a reporter that suits the chosen editor. The reporter
// passes its findings through the shared record, where an error line of -1 means that there is
// nothing to send the user back to.
constexpr char kPrefSection[] = "JSPrefs";

bool BuiltInChosen() { return HostApplication_GetPrefFlag(kPrefSection, "ChooseDialog", true); }

// The engine reports lines from 1; so do the message, the selection and the editor's line.
QSBool ReportErrorToEditor(TZContext, int32_t line, int32_t, const char* message, void* data) {
  auto& record = *static_cast<_TextDialogDataRec*>(data);
  HostApplication_Beep(BeepKind::kError);
  record.message = FromUtf8(std::string(message ? message : "") + LocalText(IDS_JAVASCRIPT_LERROR) +
                            std::to_string(line));
  // Held to at least 1, so that a reported 0 still names a line and cannot be confused with -1.
  record.errorLine = std::max(line, 1);
  return 1;
}

QSBool ReportErrorToUser(TZContext, int32_t line, int32_t, const char* message, void* data) {
  auto& record = *static_cast<_TextDialogDataRec*>(data);
  std::string question = LocalText(IDS_JAVASCRIPT_GERROR);
  // The line goes in before the message, since a "%d" inside the message would otherwise be taken
  // for the placeholder.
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
  // An empty script is accepted without compiling.
  if (record.output.isEmpty()) return true;
  // Clears what an earlier round left, so the answer below speaks of this text alone.
  record.errorLine = -1;
  const TZContext scratch = QTZCreateTZContext(TZGetPrivateContext(), {});
  if (!scratch) return false;
  // The editor tells of the error itself; the console would open over its dialog.
  TZContextEraseErrorReporter(scratch, ErrorCallBack, nullptr);
  TZContextInsertErrorReporter(scratch, reporter, 1, &record);
  const TZScript script = TZScriptCreateFromUnits(scratch, false, record.output.Units(), "", 1);
  TZContextAllowGC(scratch, false, false);
  // The script's syntax is checked; nothing here runs it.
  const bool compiled = script && TZScriptCheckSyntax(scratch, script);
  TZContextAllowGC(scratch, true, false);
  TZScriptDestroy(script);
  TZContextEraseErrorReporter(scratch, reporter, &record);
  TZContextDestroy(scratch);
  return compiled || record.errorLine == -1;
}

// The extra byte holds the terminator, so an empty string gives a valid one-byte copy. The
// receiver owns the memory.
char* HostCopy(const std::string& bytes) {
  auto* copy = static_cast<char*>(QSSureCalloc(bytes.size() + 1, 1));
  std::memcpy(copy, bytes.c_str(), bytes.size() + 1);
  return copy;
}

}  // namespace

QSBool TZEditJavaScript(const char* text, char** edited, QSBool validate) {
  _TextDialogDataRec record;
  const std::string_view given = text ? text : "";
  // Marked text is read as a PDF text string, other text as UTF-8; a null text counts as empty.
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
  // A refusal also yields an empty string, so only the return value tells it from a script that
  // the user emptied.
  if (edited) *edited = HostCopy(accepted ? record.output.Utf8() : std::string());
  return accepted;
}
