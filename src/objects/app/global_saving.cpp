// Writes glob.js, whose lines assign the persistent variables again, and glob.settings.js.
#include "foundation/host_error.h"
#include "objects/app/global.h"
#include "objects/app/global_variables.h"
#include "plugin/scripts/script_files.h"
#include "plugin/scripts/script_folders.h"
#include "plugin/scripts/upcalls.h"
#include "runtime/context.h"
#include "runtime/source_text.h"
#include "runtime/value.h"
#include "tezra/unicode.h"

namespace {

// For all lines together, without their ends.
constexpr size_t kMostBytes = 4095;
constexpr size_t kLongestNameShown = 80;

// Nothing for a value that has no source text of a size that could fit.
std::optional<std::string> LineOf(const std::u16string& name, TZVal value) {
  if (TZValGetType(value) == TZValType::kUndefined) return std::nullopt;
  const std::optional<std::u16string> source = TZValGetSource(value, kMostBytes);
  if (!source) return std::nullopt;
  const std::u16string place =
      TZIsPlainName(name) ? u'.' + name : u'[' + TZQuoteString(name) + u']';
  const std::u16string assignment = u"global" + place + u'=' + *source;
  return "try{eval((new String(" + ToUtf8(TZQuoteString(assignment)) + ")).valueOf());}catch(e){}";
}

void ReportLeftOut(const std::u16string& name, const std::string& reason) {
  PrintErrorToJSConsole("The global variable " +
                        ToUtf8(TZQuoteString(name.substr(0, kLongestNameShown))) +
                        " was not saved: " + reason + ".\n");
}

void ReportFailure(const std::string& file) {
  PrintErrorToJSConsole(file + ": the persistent global variables could not be saved.\n");
}

std::string FormatLines(const ProvenanceMap& persistent) {
  std::string lines;
  size_t room = kMostBytes;
  for (const auto& [key, provenance] : persistent) {
    const std::u16string name = CQSText::FromPdfText(key).Units();
    const auto line = OrOnHostError(std::optional<std::string>(),
                                    [&] { return LineOf(name, FindGlobalVariable(key)->value); });
    if (!line) {
      ReportLeftOut(name, "its value is too large, or is not plain data");
    } else if (line->size() > room) {
      ReportLeftOut(name, std::string("there is no room left in ") + kGlobalsScript);
    } else {
      room -= line->size();
      lines += *line + "\r\n";
    }
  }
  return lines;
}

// A user without a writable folder is not told so while there is nothing to keep or to forget.
void SaveGlobalFile(std::string_view bytes, const char* fileName, bool hasContent) {
  CQSPathName path;
  path.initSpecialFolder(QVSpecialCategory::kUser, QVSpecialFolder::kJavaScript, /*create=*/true);
  path.appendFile(fileName);
  const bool exists = path.isExistingFile();
  if (exists && LoadJSFileFromQSPathName(path, /*appendNewline=*/false) == bytes) return;
  const bool saved = path && SaveJSFileFromQSPathName(path, bytes);
  if (!saved && (hasContent || exists)) ReportFailure(path ? path.diPath() : fileName);
}

void SaveBothFiles(TZContext context) {
  LoadGlobalSettings(nullptr);
  ProvenanceMap persistent;
  for (const auto& [name, variable] : s_GlobalVariables) {
    if (variable.persistent) persistent.emplace(name, variable.provenance);
  }
  const std::string lines = FormatLines(persistent);
  const std::string settings = FormatGlobalSettings(context, persistent);
  SaveGlobalFile(lines, kGlobalsScript, !lines.empty());
  SaveGlobalFile(settings, kGlobalSettingsScript, !lines.empty() || !gPDDSDeque.empty());
}

}  // namespace

void QTZSaveGlobalVariables() {
  const TZContext context = TZPeekPrivateContext();
  if (!context) return;
  // Making the texts fails when scripts have used up the engine's memory.
  bool finished = false;
  IgnoreErrors([&] {
    SaveBothFiles(context);
    finished = true;
  });
  if (!finished) ReportFailure(kGlobalsScript);

  while (!s_GlobalVariables.empty()) DeleteGlobalVariable(s_GlobalVariables.begin()->first);
  gPDDSDeque.clear();
}
