// Web pages as documents. This viewer captures none: it writes each request down.
#include <glib.h>

#include <string>

#include "core/error.h"
#include "tezra/host/web_capture.h"
#include "viewer/menus.h"
#include "viewer/recorded.h"

namespace host {

// No document of this viewer came from a web page.
char* HostWebCapture_GetDocURL(PDDoc doc) {
  Deref(doc);
  return nullptr;
}

void HostWebCapture_OpenURL(const char* url) {
  const std::string address = RequireText(url);
  const bool web =
      g_ascii_strncasecmp(url, "http://", 7) == 0 || g_ascii_strncasecmp(url, "https://", 8) == 0;
  Require(web, "Only http and https addresses can be captured.");
  Record("capture " + address + " as a new document");
}

}  // namespace host
