// Requests to show web pages, which this viewer records and does not carry out.
#include "tezra/host/hyperlinks.h"
#include "core/report.h"
#include "viewer/menus.h"
#include "viewer/recorded.h"
#include "viewer/window.h"

namespace host {

void HostHyperlinks_OpenUrl(QVDoc window, const char* url, uint32_t, const QVUrlTarget* target) {
  Require(!target || target->size == sizeof *target, "The target has the wrong size.");
  const std::string frame = target && target->frame ? target->frame : "_blank";
  const std::string where = window ? " of " + TitleOf(window) : "";
  Record("open " + std::string(RequireText(url)) + " in frame " + frame + where);
}

}  // namespace host
