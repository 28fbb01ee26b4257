// Chooses the file system and the base of a script's path.
#include "plugin/security/script_path.h"

#include "foundation/atoms.h"
#include "foundation/file.h"
#include "foundation/percent_encoding.h"
#include "runtime/errors.h"
#include "tezra/host/document.h"
#include "tezra/host/shell.h"

namespace {

// Turns script text into a path in three steps: pick the file system, bring the base path over to
// it, then let the host combine text and base. The two names compared here mark the file systems
// whose text is a URL and is percent-encoded first; for another one the text goes to the host as
// written.
bool IsWebFileSystem(QSFileSys fileSys) {
  const std::string_view name = HostKernel_AtomToString(HostShell_GetFileSysName(fileSys));
  return name == "CHTTP" || name == "CSSO";
}

CQSText PercentEncodedUrl(const CQSText& text) {
  miBasicString<> url;
  TZErrorType error{};
  if (!QTZUtilPdUnicodeUrlToPercentEncodedUtf8Url(text, url, error)) throw ScriptError(error);
  return CQSText::FromUtf8(url);
}

QSFileSys FindFileSystem(const std::string& name) {
  return name.empty() ? nullptr
                      : HostUtility_FindFileSystem(HostKernel_AtomFromString(name.c_str()));
}

CQSPathName MakePath(QSFileSys fileSys, const CQSText& text, const CQSPathName& base = {}) {
  return CQSPathName::Adopt(HostUtility_PathFromDIPathText(fileSys, text.get(), base.get()),
                            fileSys);
}

}  // namespace

CQSPathName ResolveScriptPath(const CQSText& text, const ScriptPathOptions& options) {
  if (text.isEmpty()) return {};
  CQSPathName base;
  if (options.relativeTo) base.set(CQSFile(HostDocument_GetFile(options.relativeTo)));

  QSFileSys fileSys = FindFileSystem(options.fileSystem);
  // Still null when neither a known name nor a base path supplies one; the null then goes on to
  // the host.
  if (!fileSys) fileSys = base.fileSys();
  // A path name means something only to the file system that made it.
  if (base && base.fileSys() != fileSys) {
    base = MakePath(fileSys, base.getNewQSText(CQSPathName::kDeviceIndependent));
  }
  return MakePath(fileSys, IsWebFileSystem(fileSys) ? PercentEncodedUrl(text) : text, base);
}
