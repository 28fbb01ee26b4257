// The plug-in's own resources. The build turns each NAME.txt of this folder into embedded::NAME.
#include "embedded_resources.h"
#include "resources/directory.h"

// Supplies the table that the functions of directory.cpp search. The table is static, so the
// returned span and the entry addresses handed out as resources stay valid after the call. An
// entry that lists no name takes the default one of ResourceEntry.
std::span<const ResourceEntry> LocalResources() {
  static constexpr ResourceEntry kResources[] = {
      {10001, kStringDictionaryType, embedded::strings},
      {5700, kDialogLayoutType, embedded::wdgJSPrefs, "wdgJSPrefs"},
      {5703, kDialogLayoutType, embedded::wdgEntryList, "wdgEntryList"},
      {5800, kDialogLayoutType, embedded::wdgDocAction, "wdgDocAction"},
      {6100, kDialogLayoutType, embedded::wdgJSEdit, "wdgJSEdit"},
      {6200, kDialogLayoutType, embedded::wdgResponse, "wdgResponse"},
      {6250, kDialogLayoutType, embedded::wdgResponseNotice, "wdgResponse"},
      {6300, kDialogLayoutType, embedded::wdgJSDoc, "wdgJSDoc"},
      {6400, kDialogLayoutType, embedded::wdgSelect, "wdgSelect"},
  };
  return kResources;
}
