// The members of `app` that name files and folders: the file dialogs, save locations and the
// special folders.
#include <cstdio>

#include "foundation/local_strings.h"
#include "foundation/path_name.h"
#include "foundation/percent_encoding.h"
#include "objects/app/app_members.h"
#include "plugin/security/data_access.h"
#include "plugin/security/path_safety.h"
#include "runtime/safe_calls.h"
#include "runtime/script.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"
#include "tezra/host/utility.h"

namespace {

constexpr char kInvalidSaveLocation[] = "Save location is not valid";

// Why a save location is refused, as its error's "errorCode".
enum SaveVerdict : int32_t { kMaySave = 0, kUnusable = 1, kUnsafe = 3, kExists = 4 };

template <class Value>
struct Named {
  const char* name;
  Value value;
};

constexpr Named<QVSpecialCategory> kCategories[] = {
    {"user", QVSpecialCategory::kUser},
    {"app", QVSpecialCategory::kApplication},
};

constexpr Named<QVSpecialFolder> kFolders[] = {
    {"root", QVSpecialFolder::kRoot},
    {"eBooks", QVSpecialFolder::kEBooks},
    {"preferences", QVSpecialFolder::kPreferences},
    {"sequences", QVSpecialFolder::kSequences},
    {"documents", QVSpecialFolder::kDocuments},
    {"javascript", QVSpecialFolder::kJavaScript},
    {"stamps", QVSpecialFolder::kStamps},
    {"dictionaries", QVSpecialFolder::kDictionaries},
    {"plugIns", QVSpecialFolder::kPlugIns},
    {"kwPlugIns", QVSpecialFolder::kSuitePlugIns},
    {"help", QVSpecialFolder::kHelp},
    {"temp", QVSpecialFolder::kTemp},
    {"messages", QVSpecialFolder::kMessages},
    {"resource", QVSpecialFolder::kResource},
    {"update", QVSpecialFolder::kUpdate},
};

template <class Value, size_t kCount>
Value Lookup(const Named<Value> (&table)[kCount], const std::string& name, const char* argument) {
  for (const auto& row : table) {
    if (name == row.name) return row.value;
  }
  throw ScriptError::Type(argument);
}

ScriptError GeneralErrorOf(QSErrorCode code) { return ScriptError::General(std::to_string(code)); }

QSFileSys FileSystemNamed(const std::optional<std::string>& name) {
  return name ? HostUtility_FindFileSystem(HostKernel_AtomFromString(name->c_str())) : nullptr;
}

bool IsWebFileSystem(QSFileSys fileSys) {
  const std::string_view name = HostKernel_AtomToString(HostShell_GetFileSysName(fileSys));
  return name == "CHTTP" || name == "CSSO";
}

CQSText DIPathText(const CQSPathName& path) {
  CQSText text;
  if (const QSErrorCode error =
          HostUtility_PathToDIPathText(path.fileSys(), path.get(), text.get())) {
    throw GeneralErrorOf(error);
  }
  return text;
}

void QTZAppBrowseForDocCall(Call& call) {
  call.RequirePrivilege(kInitOrConsole);
  bool save = false;
  std::optional<CQSText> initialName;
  std::optional<std::string> initialFileSys;
  bool unicode = false;
  call.Parse(Optional("bSave", save), Optional("cFilenameInit", initialName),
             Optional("cFSInit", initialFileSys), Optional("bUnicode", unicode));

  const QSFileSys start = FileSystemNamed(initialFileSys);
  const std::string description = LocalText(IDS_PDF_FILES);
  const QVFileDialogParams params{.fileSys = start ? start : HostUtility_GetDefaultFileSystem(),
                                  .initialName = initialName ? initialName->get() : nullptr,
                                  .filterDescription = description.c_str(),
                                  .extension = "pdf"};
  QSFileSys fileSys = nullptr;
  QSPathName chosen = nullptr;
  const bool picked = save ? HostApplication_ShowSaveFileDialog(&params, &fileSys, &chosen)
                           : HostApplication_ShowOpenFileDialog(&params, &fileSys, &chosen);
  const CQSPathName path = CQSPathName::Adopt(chosen, fileSys);
  if (!picked || !path) return;

  const TZObject result = NewObject(call.context());
  DefineProperty(result, "cFS", HostKernel_AtomToString(HostShell_GetFileSysName(fileSys)));
  DefineProperty(result, "cPath", DIPathText(path));
  const HostBlock<char> url(HostUtility_UrlFromPath(fileSys, path.get()));
  std::string urlText = url.get() ? url.get() : "";
  if (unicode && IsWebFileSystem(fileSys)) {
    const HostBlock<char> decoded = PercentDecodeURLCopy(urlText, false, false, nullptr);
    if (decoded.get()) urlText = decoded.get();
  }
  DefineProperty(result, "cURL", urlText);
  call.Return(result);
}

SaveVerdict JudgeSaveLocation(QSFileSys fileSys, const CQSText& text) {
  SaveVerdict verdict = kMaySave;
  const QSErrorCode error = CatchHostError([&] {
    const CQSPathName path = CQSPathName::Adopt(
        HostUtility_CreatePathName(fileSys, HostKernel_AtomFromString("DIPathWithQSText"),
                                   text.get(), nullptr),
        fileSys);
    if (!path) {
      verdict = kUnusable;
    } else if (!TZIsPathNameSafe(fileSys, path.get(), "pdf")) {
      verdict = kUnsafe;
    } else if (path.isExistingFile() || path.isExistingFolder()) {
      verdict = kExists;
    }
  });
  return error ? kUnusable : verdict;
}

void QTZAppIsValidSaveLocationCall(Call& call) {
  call.RequirePrivilege(kBatchOrConsole);
  CQSText text;
  std::optional<std::string> fileSysName;
  call.Parse(Required("cPath", text), Optional("cFS", fileSysName));
  QSFileSys fileSys = FileSystemNamed(fileSysName);
  if (!fileSys) fileSys = CQSPathName(text.get(), true).fileSys();
  if (IsWebFileSystem(fileSys)) {
    miBasicString<> url;
    TZErrorType type{};
    if (!QTZUtilPdUnicodeUrlToPercentEncodedUtf8Url(text, url, type)) throw ScriptError(type);
    text = CQSText::FromUtf8(url);
  }
  if (text.isEmpty()) return call.Return(true);

  const SaveVerdict verdict = JudgeSaveLocation(fileSys, text);
  if (verdict == kMaySave || verdict == kExists) return call.Return(verdict == kMaySave);
  const TZVal error = TZValCreate(call.context(), kTemporary);
  QTZUtilCreateJSException(call.self(), "isValidSaveLocation", kInvalidSaveLocation, verdict,
                           error);
  TZThrow(error);
  throw PendingException();
}

void QTZAppGetPathCall(Call& call) {
  call.RequirePrivilege(kBatchOrConsole);
  std::string categoryName = "app";
  std::string folderName = "root";
  call.Parse(Optional("cCategory", categoryName), Optional("cFolder", folderName));
  const QVSpecialCategory category = Lookup(kCategories, categoryName, "cCategory");
  const QVSpecialFolder folder = Lookup(kFolders, folderName, "cFolder");

  QSFileSys fileSys = nullptr;
  QSPathName found = nullptr;
  const QSErrorCode error =
      HostApplication_GetSpecialFolder(category, folder, /*create=*/false, &fileSys, &found);
  const CQSPathName path = CQSPathName::Adopt(found, fileSys);
  if (error) throw GeneralErrorOf(error);
  call.Return(nullptr);
  if (path && TZDocPathAccessAttempt(CallingDocument(), fileSys, path.get())) {
    call.Return(DIPathText(path));
  }
}

constexpr Member kMembers[] = {
    Method<QTZAppBrowseForDocCall>("browseForDoc"),
    Method<QTZAppIsValidSaveLocationCall>("isValidSaveLocation"),
    Method<QTZAppGetPathCall>("getPath"),
};

}  // namespace

constinit const MemberList kAppPathMembers = kMembers;
