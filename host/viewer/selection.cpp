// What a window has selected. The window owns it and destroys it when it is replaced or the window
// closes.
#include "core/atom.h"
#include "core/error.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "viewer/window.h"

namespace host {
namespace {

// The types of selection that the host knows how to destroy.
constexpr char kTextSelection[] = "Text";

}  // namespace

void ClearSelection(QVDoc window) {
  if (window->selection && TextOf(window->selectionType) == kTextSelection) {
    HostDocument_TextSelectDestroy(static_cast<PDTextSelect>(window->selection));
  }
  window->selection = nullptr;
  window->selectionType = kNullAtom;
}

void HostApplication_DocSetSelection(QVDoc window, QSAtom type, void* data, bool highlight) {
  _t_QVDoc& live = Live(window);
  if (data && TextOf(type) != kTextSelection) {
    Raise(kErrorBadParameter,
          "There is no selection of the type " + std::string(TextOf(type)) + ".");
  }
  if (data == live.selection) return;
  ClearSelection(window);
  if (!data) return;
  live.selection = data;
  live.selectionType = type;
  // Without a screen there is nothing to highlight.
  (void)highlight;
}

void* HostApplication_DocGetSelection(QVDoc window) { return Live(window).selection; }

QSAtom HostApplication_DocGetSelectionType(QVDoc window) { return Live(window).selectionType; }

}  // namespace host
