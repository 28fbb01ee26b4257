// The members of `jstests`. A batch runs the control scripts "configvar.js" and "common.js" of
// JSTests/control in the test root, then every ".js" file of JSTests, each as console input, and
// names each one in JSTestsLog.txt of the user's temporary folder.
#include "plugin/scripts/test_harness.h"

#include <optional>
#include <string>
#include <vector>

#include "foundation/c_strings.h"
#include "foundation/file.h"
#include "foundation/path_name.h"
#include "plugin/scripts/run_with_event.h"
#include "plugin/scripts/script_files.h"
#include "runtime/members.h"
#include "runtime/upcalls.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"

namespace {

bool s_canPrint = false;

// Running any folder's scripts as console input, and opening and saving files, is for the
// console and batches alone.
void RequireHarnessPrivilege(const Call& call) { call.RequirePrivilege(kBatchOrConsole); }

bool RunTestScript(const CQSPathName& path) {
  const std::string bytes = LoadJSFileFromQSPathName(path, true);
  if (bytes.empty()) return false;
  return RunScript(nullptr, DecodeScriptFile(bytes), NewEvent(TZGetPrivateContext(), kConsoleExec));
}

std::vector<CQSPathName> ScriptsOf(const CQSPathName& folder) {
  std::vector<CQSPathName> scripts;
  QSPathName item = nullptr;
  QSFolderIterator iterator = HostUtility_FirstFolderItem(folder.fileSys(), folder.get(), &item);
  if (!iterator) return scripts;
  do {
    CQSPathName path = CQSPathName::Adopt(item, folder.fileSys());
    if (miStricmp(path.getExtension().c_str(), "js") == 0) scripts.push_back(std::move(path));
  } while (HostUtility_NextFolderItem(folder.fileSys(), iterator, &item));
  HostUtility_EndFolderItems(folder.fileSys(), iterator);
  return scripts;
}

void RunBatch(const CQSPathName& root) {
  s_canPrint = false;
  CQSPathName tests = root;
  tests.appendFolder("JSTests");
  for (const char* control : {"configvar.js", "common.js"}) {
    CQSPathName path = tests;
    path.appendFolder("control");
    path.appendFile(control);
    RunTestScript(path);
  }

  CQSPathName logPath;
  if (logPath.initSpecialFile(QVSpecialCategory::kUser, QVSpecialFolder::kTemp, "JSTestsLog.txt") !=
      kNoError) {
    return;
  }
  QSFile log = nullptr;
  if (HostUtility_OpenFile(logPath.fileSys(), logPath.get(), QSFileMode::kWriteOrCreate, &log) !=
      kNoError) {
    return;
  }
  const OwnedFile owned(log);
  HostUtility_SetFileEOF(log, 0);

  const std::vector<CQSPathName> scripts = ScriptsOf(tests);
  for (size_t index = 0; index < scripts.size(); ++index) {
    const std::string bytes = LoadJSFileFromQSPathName(scripts[index], true);
    if (bytes.empty()) break;
    if (index + 1 == scripts.size()) s_canPrint = true;
    RunScript(nullptr, DecodeScriptFile(bytes), NewEvent(TZGetPrivateContext(), kConsoleExec));
    const std::string line = scripts[index].getFilename() + "\r\n";
    HostUtility_WriteFile(log, line.data(), line.size());
  }
}

bool CanPrintTest(Call&) { return s_canPrint; }

void Run(Call& call) {
  RequireHarnessPrivilege(call);
  std::optional<std::string> path;
  call.Parse(Optional("cPath", path));
  CQSPathName root;
  if (path) {
    root.set(path->c_str(), true);
  } else {
    root.initSpecialFolder(QVSpecialCategory::kApplication, QVSpecialFolder::kRoot, false);
  }
  if (root) RunBatch(root);
}

TZObject PdfLoad(Call& call) {
  RequireHarnessPrivilege(call);
  std::string path;
  call.Parse(Required("cPath", path));
  if (path.empty()) throw ScriptError::Type("cPath");
  const CQSPathName file(path.c_str(), true);
  if (!file) throw ScriptError::Type("cPath");
  const QVDoc window = HostApplication_OpenDocument(file.get(), file.fileSys());
  if (!window) throw ScriptError::Type("cPath");
  return TZDocObjFromPDDoc(HostApplication_DocGetPDDoc(window));
}

void PdfSave(Call& call) {
  RequireHarnessPrivilege(call);
  TZObject document = nullptr;
  call.Parse(Required("Doc", document));
  const auto doc = GetPrivate<PDDoc>(document, kPDDocKey);
  const QVDoc window = doc ? HostApplication_DocFromPDDoc(doc) : nullptr;
  if (!window || HostApplication_IsDocExternal(window)) throw ScriptError::General();
  HostDocument_Save(doc, PDSaveFlags::kNone, nullptr, nullptr);
  HostApplication_CloseDoc(window, false);
}

constexpr Member kTestMembers[] = {
    Getter<CanPrintTest>("canPrintTest"),
    Method<Run>("run"),
    Method<PdfLoad>("pdfLoad"),
    Method<PdfSave>("pdfSave"),
};

}  // namespace

QSBool QTZTestsInit(TZContext context) {
  AddGlobalObject(context, "jstests", "Jstests", kTestMembers);
  return true;
}

void SetCanPrint(QSBool canPrint) { s_canPrint = canPrint; }
