// Tells plug-ins which window theirs belong above.
#include "viewer/native_window.h"

#include "viewer/window.h"

namespace host {
namespace {

GtkWidget* s_window = nullptr;

}  // namespace

void SetNativeWindow(GtkWidget* window) { s_window = window; }

GtkWidget* HostPlatformInner_GetDocumentWindow(QVDoc window) {
  if (window) Live(window);
  return s_window;
}

}  // namespace host
