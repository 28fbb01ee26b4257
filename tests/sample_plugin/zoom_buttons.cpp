// A plug-in that knows only the viewer: it adds a tool bar "Magnifier" with a button "Zoom", whose
// fly-out offers "ZoomIn" and "ZoomOut" with a separator between them.
#include <initializer_list>

#include "plugin_entry.h"
#include "tezra/host/application.h"
#include "tezra/host/kernel.h"

namespace {

constexpr char kApplicationTable[] = "HostApplication";
constexpr uint32_t kApplicationVersion = 0x80000;

QVToolButton NewButton(const char* name, bool isSeparator = false) {
  return HostApplication_NewToolButton(HostKernel_AtomFromString(name), nullptr, false,
                                       isSeparator);
}

QSBool Import() {
  gHostApplicationHFT = static_cast<const HostApplicationTable*>(
      HostKernel_GetTable(HostKernel_AtomFromString(kApplicationTable), kApplicationVersion));
  gHostApplicationVersion = kApplicationVersion;
  return gHostApplicationHFT != nullptr;
}

QSBool Init() {
  const QVToolBar flyout = HostApplication_NewFlyout();
  for (const QVToolButton button :
       {NewButton("ZoomIn"), NewButton("ZoomSeparator", true), NewButton("ZoomOut")}) {
    HostApplication_AddToolButton(flyout, button, kAppendPosition);
  }
  const QVToolButton zoom = NewButton("Zoom");
  HostApplication_SetToolButtonFlyout(zoom, flyout);
  HostApplication_AddToolButton(HostApplication_GetToolBarByName("Magnifier", ""), zoom,
                                kAppendPosition);
  return true;
}

}  // namespace

const PluginSteps kPluginSteps{"ZoomButtons", Import, Init};
