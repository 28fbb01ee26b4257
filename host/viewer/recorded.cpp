// Requests that reach beyond the viewer. It writes each one down, and sends or opens nothing.
#include "viewer/recorded.h"

#include <glib.h>

#include <string>

#include "core/error.h"
#include "core/path.h"
#include "core/report.h"
#include "core/text.h"
#include "tezra/host/application.h"
#include "tezra/host/chroma_inner.h"
#include "tezra/host/data.h"
#include "tezra/host/messaging.h"
#include "tezra/host/shell.h"

namespace host {
namespace {

constexpr const char* kMessageParts[] = {"to", "cc", "bcc", "subject", "message"};

constexpr const char* kProfileKinds[] = {"gray", "RGB", "CMYK"};

}  // namespace

void Record(std::string_view request) {
  std::string line(request);
  if (!line.empty()) line[0] = g_ascii_toupper(line[0]);
  Report(line + " (recorded, not carried out)");
}

void HostMessaging_Send(QSCabinet message) {
  std::string text =
      HostData_CabinetGetBool(message, "silent", false) ? "send mail" : "show mail to send";
  for (const char* part : kMessageParts) {
    if (const QSText value = HostData_CabinetGetText(message, part)) {
      text += std::string(" ") + part + ": \"" + Utf8Of(value) + "\"";
    }
  }
  Record(text);
}

void HostShell_LaunchFile(QSFileSys, QSPathName path) {
  Record("launch the file " + PathOf(path).string());
}

void HostShell_OpenAppUrl(const char* url) {
  Record("open the viewer's URL " + std::string(&Deref(url)));
}

void HostChromaInner_SetWorkingProfile(ProfileKind kind, const char* name) {
  const auto index = static_cast<size_t>(kind);
  Require(index < std::size(kProfileKinds), "There is no such kind of profile.");
  Record(std::string("make \"") + std::string(&Deref(name)) + "\" the working " +
         kProfileKinds[index] + " profile");
}

}  // namespace host
