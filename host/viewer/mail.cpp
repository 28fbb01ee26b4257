// Mail and web addresses, which this viewer records instead of sending and opening.
#include "core/error.h"
#include "core/report.h"
#include "core/text.h"
#include "pdf/document.h"
#include "tezra/host/data.h"
#include "tezra/host/hyperlinks.h"
#include "tezra/host/messaging.h"
#include "viewer/window.h"

namespace host {

void HostMessaging_SendDocument(QVDoc window, QSCabinet message) {
  Require(message != nullptr, "A message is required.");
  const PDDoc doc = window
                        ? Live(window).doc
                        : static_cast<PDDoc>(HostData_CabinetGetPointer(message, "pddoc", "PDDoc"));
  Require(doc != nullptr, "The message names no document.");
  const std::string name = window ? TitleOf(window) : FilePathOf(doc).filename().string();
  std::string line = "Mail: " + (name.empty() ? std::string("a new document") : name);
  for (const char* key : {"to", "cc", "bcc", "subject"}) {
    const QSText text = HostData_CabinetGetText(message, key);
    if (text) line += std::string(", ") + key + " " + Utf8Of(text);
  }
  line += HostData_CabinetGetBool(message, "silent", false) ? ", without a dialog" : "";
  Report(line + ": not sent");
}

bool HostHyperlinks_OpenUrlInDoc(QVDoc window, const char* url) {
  Live(window);
  Require(url != nullptr, "A URL is required.");
  Report("URL: " + std::string(url) + ": not opened");
  return true;
}

}  // namespace host
