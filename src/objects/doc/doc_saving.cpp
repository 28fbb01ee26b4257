// `saveAs`, which writes a document as PDF or through one of the host's conversions.
#include <algorithm>

#include "foundation/local_strings.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "objects/doc/overwrite.h"
#include "plugin/security/path_safety.h"
#include "plugin/security/script_path.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"

namespace {

// The localised string with its marker replaced.
CQSText Message(StrIDS id, const char* marker, const CQSText& insert) {
  CQSText text = CQSText::FromUtf8(LocalText(id));
  text.replace(marker, insert);
  return text;
}

// `reason` says why the value cannot be used, where that is more than its name says.
[[noreturn]] void ThrowUnsupportedValue(Call& call, const char* parameter,
                                        const std::string& reason = {}) {
  const CQSText detail = Message(IDS_JSERROR_PARAMNAME, "%s", CQSText::FromUtf8(parameter));
  call.ThrowNamedError("UnsupportedValueError",
                       LocalText(IDS_JSERROR_UNSUPPORTEDVALUE) + detail.Utf8(), reason);
}

struct ConversionSearch {
  std::string_view id;
  const QVConversionHandler* found = nullptr;
};

bool FindConversionHandlerProc(const QVConversionHandler* handler, void* data) {
  auto& search = *static_cast<ConversionSearch*>(data);
  if (search.id == handler->id) search.found = handler;
  return !search.found;
}

// The conversion of that identifier, provided that it may write to the path.
const QVConversionHandler* RequireConversion(Call& call, std::string_view id,
                                             const CQSPathName& path) {
  ConversionSearch search{id};
  HostApplication_EnumConversionHandlers(FindConversionHandlerProc, &search);
  if (!search.found || !search.found->extensions) ThrowUnsupportedValue(call, "cConvID");

  const std::span extensions(search.found->extensions, search.found->extensionCount);
  const auto suitsPath = [&](const char* extension) {
    return TZIsPathNameSafe(path.fileSys(), path.get(), extension);
  };
  if (std::ranges::none_of(extensions, suitsPath)) throw ScriptError::NotAllowed();
  return search.found;
}

bool IsShownExternally(PDDoc doc) {
  const QVDoc window = HostApplication_DocFromPDDoc(doc);
  return window && HostApplication_IsDocExternal(window);
}

void SaveAs(DocCall& call) {
  call.RequirePrivilege(kBatchOrConsole);
  CQSText pathText;
  std::string conversionId, fileSystem;
  bool copy = false, prompt = false;
  call.Parse(Required("cPath", pathText), Optional("cConvID", conversionId),
             Optional("cFS", fileSystem), Optional("bCopy", copy),
             Optional("bPromptToOverwrite", prompt));

  // A document that may not be saved can still be copied, as long as it is unchanged.
  const PDDoc doc = call.Document();
  const bool maySave = call.IsPermitted(PermissionOperation::kFullSave);
  if (!maySave && (HostDocument_GetFlags(doc) & kDocDirty)) throw ScriptError::NotAllowed();

  const CQSPathName path = ResolveScriptPath(pathText, {.fileSystem = fileSystem});
  if (!path) ThrowUnsupportedValue(call, "cPath");

  if (!conversionId.empty()) {
    const QVConversionHandler* conversion = RequireConversion(call, conversionId, path);
    if (prompt) ConfirmOverwrite(path, TZErrorType::kNotAllowed);
    HostApplication_ConvertFromPDDoc(conversion, doc, path.get(), path.fileSys());
    return;
  }

  if (const std::string why = WhyPathIsRefused(path.fileSys(), path.get(), "pdf"); !why.empty()) {
    ThrowUnsupportedValue(call, "cPath", why);
  }
  if (prompt) ConfirmOverwrite(path, TZErrorType::kNotAllowed);
  const bool keepsItsFile = copy || !maySave || IsShownExternally(doc);
  HostDocument_Save(doc, keepsItsFile ? PDSaveFlags::kCopy : PDSaveFlags::kNone, path.get(),
                    path.fileSys());
}

constexpr Member kMembers[] = {Method<SaveAs>("saveAs")};

}  // namespace

constinit const MemberList kDocSavingMembers = kMembers;
