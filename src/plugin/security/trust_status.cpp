// The command that fills a document's message bar while its scripts are disabled or black-listed,
// with the buttons Options, Help and Close Document.
#include "plugin/security/trust_status.h"

#include <map>
#include <optional>

#include "foundation/extension.h"
#include "foundation/file.h"
#include "foundation/notifications.h"
#include "foundation/string_ids.h"
#include "plugin/scripts/doc_flags.h"
#include "plugin/security/document_trust.h"
#include "tezra/host/data.h"
#include "tezra/host/document.h"
#include "tezra/host/hyperlinks.h"
#include "tezra/host/shell.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

namespace {

// Ties a command to a message bar and lets the user release the scripts of the document shown. The
// host asks the handler for properties, which are worked out afresh from the document's state,
// while the buttons act on the active document or open the Options menu. Both menu items record a
// trust for the document's location and leave the rest to an idle call, which opens the document
// again under that trust. PendingOnce carries one-time trusts to that idle call, which withdraws
// them unless the opening is still to come.
constexpr char kCommandName[] = "JavaScriptTrustStatus";
constexpr char kOptionsMenuName[] = "Tezra:JavaScriptOptionsMenu";
constexpr char kBrowserFileSystem[] = "BrowserFileSys";
constexpr char kTrustSection[] = "TrustManager";
constexpr char kTrustedList[] = "AlwaysTrustedForJavaScript";
constexpr char kStatusIcon[] = "Q_StatusFailed_Sm_N.png";
constexpr uint32_t kStatusPriority = 0x40000;
constexpr uint32_t kLabelFlags = 800;
constexpr int32_t kButtonStyle = 3;
constexpr uint32_t kIdlePeriod = 10;

const QSCabinetEntry kCommandProperties[] = {{"CanBatch", false},
                                             {"CanShowDialog", true},
                                             {"CanDescribeParams", false},
                                             {kMessageBarItemKey, true}};

using OwnedCabinet = Owned<QSCabinet, HostData_DestroyCabinet>;

QSAtom CommandAtom() { return HostKernel_AtomFromString(kCommandName); }

PDDoc ActiveDocument() { return HostApplication_DocGetPDDoc(HostApplication_GetActiveDoc()); }

CQSPathName PathOfDocument(PDDoc doc) {
  const QSFile file = doc ? HostDocument_GetFile(doc) : nullptr;
  return file ? CQSFile(file).getPath() : CQSPathName();
}

// The text leaves its wrapper through release(), so whoever receives the result has to take it
// over; here that is the property cabinet. The result is null when ensure() fails.
QSText NewText(StrIDS id) {
  CQSText text;
  text.set(id);
  return text.ensure() ? text.release() : nullptr;
}

// The command handler's procedures.

QSBool JavaScriptTrustStatusInit() { return true; }

QSBool JavaScriptTrustStatusTerm() { return true; }

// Reached both from Init and from the handler's registerCommands procedure; the lookup keeps the
// second call from registering another command of the same name.
void RegisterStatusCommand() {
  if (!HostApplication_FindCommand(CommandAtom())) {
    HostApplication_RegisterCommand(HostApplication_NewCommand(CommandAtom()));
  }
}

void JavaScriptTrustStatusRegisterCommands(QSAtom name) {
  if (name == CommandAtom()) RegisterStatusCommand();
}

void JavaScriptTrustStatusCreated(QVCommand) {}

void JavaScriptTrustStatusDestroyed(QVCommand) {}

CommandStatus JavaScriptTrustStatusSetParams(QVCommand command, QSCabinet params) {
  const QSCabinet own = HostApplication_GetCommandCabinet(command, "Params", true);
  // Cleared first so that a key missing from the new parameters does not survive from the old
  // ones.
  HostData_ClearCabinet(own);
  HostData_MergeCabinet(own, params, CabinetMerge::kReplace);
  HostApplication_SetCommandCabinet(command, "ParamsDesc", nullptr);
  return CommandStatus::kDone;
}

void JavaScriptTrustStatusGetParams(QVCommand command, QSCabinet params) {
  HostData_ClearCabinet(params);
  HostData_MergeCabinet(params, HostApplication_GetCommandCabinet(command, "Params", true),
                        CabinetMerge::kReplace);
}

void JavaScriptTrustStatusGetProps(QVCommand command, QSCabinet props) {
  if (HostApplication_GetCommandName(command) != CommandAtom()) return;
  // Counted before anything is merged or put in: an empty cabinet asks for all the keys tested
  // below, and after the first addition it would look like a request for particular ones.
  const bool wantsAll = HostData_CountCabinetKeys(props) == 0;
  const OwnedCabinet fixed(
      HostData_CabinetFromEntryList(kCommandProperties, std::size(kCommandProperties)));
  HostData_MergeCabinet(props, fixed.get(), CabinetMerge::kRefresh);
  const auto wants = [&](const char* key) {
    return wantsAll || HostData_CabinetHasKey(props, key);
  };

  if (wants(kMessageBarNameKey)) HostData_CabinetPutAtom(props, kMessageBarNameKey, CommandAtom());
  if (const PDDoc doc = HostApplication_GetCommandDocument(command)) {
    // Both flags pick the text: black-listing decides the family and a cancelled closing the
    // variant, so a black-listed document whose closing was cancelled gets
    // IDS_JSBLACKLIST_WARNING_ON_DOC_CLOSE.
    const bool blackListed = TZDocScriptsBlackListed(doc);
    const bool closing = TZDocClosingCancelled(doc);
    if (wants(kMessageBarActiveKey)) {
      HostData_CabinetPutBool(props, kMessageBarActiveKey,
                              blackListed || TZJavaScriptDisabledForDoc(doc));
    }
    if (wants(kMessageBarDescriptionKey)) {
      const StrIDS description =
          blackListed ? (closing ? IDS_JSBLACKLIST_WARNING_ON_DOC_CLOSE : IDS_JSBLACKLIST_WARNING)
                      : (closing ? IDS_JSDISABLED_WARNING_ON_DOC_CLOSE : IDS_JSDISABLED_WARNING);
      HostData_CabinetPutText(props, kMessageBarDescriptionKey, NewText(description));
    }
    if (wants(kMessageBarInstructionsKey)) {
      HostData_CabinetPutText(props, kMessageBarInstructionsKey,
                              NewText(blackListed ? IDS_JSBLACKLIST_TIP : IDS_JSDISABLED_TIP));
    }
  }
  if (wants(kMessageBarIconKey)) {
    HostData_CabinetPutPointer(props, kMessageBarIconKey, kIconTypeName,
                               HostShell_GetIconByName(kStatusIcon));
  }
  if (wants(kMessageBarPriorityKey)) {
    HostData_CabinetPutUnsigned(props, kMessageBarPriorityKey, kStatusPriority);
  }
  // The same name is used by Init to look up the tool bar that it fills with buttons, so the two
  // must stay equal.
  if (wants(kMessageBarToolBarKey)) {
    HostData_CabinetPutAtom(props, kMessageBarToolBarKey, CommandAtom());
  }
}

CommandStatus JavaScriptTrustStatusShowDialog(QVCommand) { return CommandStatus::kStop; }

CommandStatus JavaScriptTrustStatusWork(QVCommand) { return CommandStatus::kGoOn; }

CommandStatus JavaScriptTrustStatusCancel(QVCommand) { return CommandStatus::kStop; }

CommandStatus JavaScriptTrustStatusReset(QVCommand) { return CommandStatus::kDone; }

// The buttons and their menu.

QSBool IsNotBlackListed(void*) {
  const PDDoc doc = ActiveDocument();
  // Without a document the answer is true and the Options button stays visible; IsClosingCancelled
  // answers false in that case, which hides Close Document.
  return !doc || !TZDocScriptsBlackListed(doc);
}

QSBool IsClosingCancelled(void*) {
  const PDDoc doc = ActiveDocument();
  return doc && TZDocClosingCancelled(doc);
}

// The window travels as the procedure's data, so the item acts on the window that was active when
// the menu was filled, even if another has come to the front since.
void AddItem(QVMenu menu, StrIDS title, const char* name, QVExecuteProc execute, QVDoc window) {
  const CQSText text = [&] {
    CQSText made;
    made.set(title);
    return made;
  }();
  const QVMenuItem item = HostApplication_NewMenuItemWithText(text.get(), name, nullptr, false, 0,
                                                              0, nullptr, gExtensionID);
  HostApplication_SetMenuItemExecuteProc(item, MakeCallback(execute), window);
  HostApplication_AddMenuItem(menu, item, kAppendPosition);
  HostApplication_ReleaseMenuItem(item);
}

// Runs on each update of the Options menu and builds it anew, so that the items carry the current
// window and do not pile up. The menu is left empty without a document or for a black-listed one,
// as no choice is offered there.
void DMBShowJSOptions(QVMenu menu, void*) {
  QVClearMenu(menu);
  const QVDoc window = HostApplication_GetActiveDoc();
  const PDDoc doc = HostApplication_DocGetPDDoc(window);
  if (!doc || TZDocScriptsBlackListed(doc)) return;
  AddItem(menu, IDS_JSDISABLED_ENABLE_ONCE_DOC, "Tezra:EnableJSOnce",
          CJavaScriptTrustStatusModule::EnableJSOnceForDoc, window);
  AddItem(menu, IDS_JSDISABLED_ENABLE_ALWAYS_DOC, "Tezra:EnableJSAlways",
          CJavaScriptTrustStatusModule::EnableJSAlwaysForDoc, window);
}

void DMBJSHelpExecute(void*) {
  const PDDoc doc = ActiveDocument();
  if (!doc) return;
  CQSText url;
  url.set(TZDocScriptsBlackListed(doc) ? IDS_GOTO_BLACKLISTED_JAVASCRIPT_URL
                                       : IDS_GOTO_DISABLED_JAVASCRIPT_URL);
  const QVUrlTarget target{.frame = "_blank"};
  HostHyperlinks_OpenUrl(nullptr, url.Utf8().c_str(), 0, &target);
}

// Windows may close before an idle call comes; then there is nothing to do.
bool IsGone(QVDoc window) { return HostApplication_QueryDocState(window); }

// Serves one request: it unregisters itself before closing, with the same procedure and data it
// was registered under, because an idle procedure would otherwise be called again and again.
void CloseDocOnIdle(void* data) {
  const auto window = static_cast<QVDoc>(data);
  HostApplication_UnregisterIdleProc(MakeCallback(CloseDocOnIdle), data);
  if (!IsGone(window)) HostApplication_CloseDoc(window, /*noSave=*/false);
}

// Closing waits for an idle call, so that the window is not torn down while the procedure of its
// own button is still running.
void DMBCloseDocExecute(void*) {
  if (const QVDoc window = HostApplication_GetActiveDoc()) {
    HostApplication_RegisterIdleProc(MakeCallback(CloseDocOnIdle), window, kIdlePeriod);
  }
}

// The locations trusted for one opening, by the window that is to open them again. A trust that
// this opening does not use must not wait for a later one that the user never agreed to.
std::map<QVDoc, CQSText>& PendingOnce() {
  static auto& pending = *new std::map<QVDoc, CQSText>;
  return pending;
}

// Answers whether the opening is yet to come, from the application that shows the window.
bool ReopenDocument(QVDoc window) {
  if (IsGone(window)) return false;
  const PDDoc doc = HostApplication_DocGetPDDoc(window);
  // Taken before the closing below, as the document cannot be asked for its path once it is gone.
  const CQSPathName path = PathOfDocument(doc);
  if (!path) return false;
  // In this case another application shows the window. It is asked to load the address into that
  // same window and does so later, hence the answer true, which keeps a one-time trust alive.
  if (HostApplication_IsDocExternal(window)) {
    const QVUrlTarget target{.frame = "_self"};
    HostHyperlinks_OpenUrl(window, path.getNewQSText(CQSPathName::kDisplay).Utf8().c_str(), 0,
                           &target);
    return true;
  }
  // Set before the close so that code running during it can see the flag. After a successful close
  // the document no longer exists, so the flag is taken back on refusal alone.
  TZSetDocClosing(doc, true);
  if (HostApplication_CloseDoc(window, /*noSave=*/false)) {
    HostApplication_OpenDocument(path.get(), path.fileSys());
  } else {
    TZSetDocClosing(doc, false);  // The user kept it open.
  }
  return false;
}

void RefreshDocOnIdle(void* data) {
  const auto window = static_cast<QVDoc>(data);
  HostApplication_UnregisterIdleProc(MakeCallback(RefreshDocOnIdle), data);
  const bool openingLater = ReopenDocument(window);
  // After a successful close the window serves here as a map key and nothing more. The result is
  // empty if no one-time trust was recorded, as when the user chose to trust always, and then
  // there is nothing to withdraw.
  const auto pending = PendingOnce().extract(window);
  if (pending && !openingLater) ForgetDocTrustedOnce(pending.mapped());
}

// What sets one button of the bar apart. A null procedure is not installed, and a button with
// hasMenu opens the Options menu instead of running a procedure.
struct Button {
  const char* name;
  StrIDS label;
  std::optional<StrIDS> help;
  QVComputeProc visible;
  QVExecuteProc execute;
  bool hasMenu = false;
};

void AddButton(QVToolBar toolBar, const Button& spec) {
  const QVToolButton button =
      HostApplication_NewToolButton(HostKernel_AtomFromString(spec.name), nullptr, true, false);
  CQSText label;
  label.set(spec.label);
  HostApplication_SetToolButtonLabelText(button, label.get(), kLabelFlags);
  if (spec.help) {
    CQSText help;
    help.set(*spec.help);
    HostApplication_SetToolButtonHelpText(button,
                                          help.getString(nullptr, CQSText::kLanguageEncoding));
  }
  HostApplication_SetToolButtonStyle(button, kButtonStyle);
  if (spec.visible) HostApplication_SetToolButtonVisibleProc(button, spec.visible, nullptr);
  if (spec.execute) HostApplication_SetToolButtonExecuteProc(button, spec.execute, nullptr);
  if (spec.hasMenu) {
    const QVMenu menu = HostApplication_NewMenu(kOptionsMenuName, kOptionsMenuName, gExtensionID);
    // The menu starts empty; DMBShowJSOptions fills it at each update, so the items match the
    // document of the moment.
    HostShell_SetMenuUpdateProc(menu, MakeCallback(DMBShowJSOptions), nullptr);
    HostApplication_SetToolButtonMenu(button, menu);
    HostApplication_ReleaseMenu(menu);
  }
  HostApplication_AddToolButton(toolBar, button, kAppendPosition);
}

void StatusDidOpen(QVDoc, QSErrorCode, void*) {}

}  // namespace

// The handler, the command and the tool bar each have their own guard, so a repeated call makes
// just what is still missing. The handler goes in under the command's name before the command is
// made, so its procedures are in place from the start.
void CJavaScriptTrustStatusModule::Init() {
  if (!fSelf) fSelf = new CJavaScriptTrustStatusModule;
  if (!fSelf->handler_) {
    fSelf->handler_ = new QVCommandHandlerRec{
        .init = MakeCallback(JavaScriptTrustStatusInit),
        .term = MakeCallback(JavaScriptTrustStatusTerm),
        .registerCommands = MakeCallback(JavaScriptTrustStatusRegisterCommands),
        .created = MakeCallback(JavaScriptTrustStatusCreated),
        .destroyed = MakeCallback(JavaScriptTrustStatusDestroyed),
        .setParams = MakeCallback(JavaScriptTrustStatusSetParams),
        .getParams = MakeCallback(JavaScriptTrustStatusGetParams),
        .getProps = MakeCallback(JavaScriptTrustStatusGetProps),
        .showDialog = MakeCallback(JavaScriptTrustStatusShowDialog),
        .work = MakeCallback(JavaScriptTrustStatusWork),
        .cancel = MakeCallback(JavaScriptTrustStatusCancel),
        .reset = MakeCallback(JavaScriptTrustStatusReset)};
    HostApplication_RegisterCommandHandler(CommandAtom(), fSelf->handler_);
  }
  RegisterStatusCommand();

  if (!fSelf->toolBar_) {
    fSelf->toolBar_ = HostApplication_GetToolBarByName(kCommandName, "");
    // Without a tool bar the field stays null, and a later call looks for it again.
    if (fSelf->toolBar_) {
      const Button buttons[] = {
          {"Tezra:ShowJavaScriptOptions", IDS_JSDMB_OPTIONS_BUTTON, IDS_JSDMB_OPTIONS_TIP,
           MakeCallback(IsNotBlackListed), nullptr, /*hasMenu=*/true},
          {"Tezra:ShowJavaScriptHelp", IDS_JSDMB_HELP_BUTTON, IDS_JSDMB_HELP_TIP, nullptr,
           MakeCallback(DMBJSHelpExecute)},
          {"Tezra:SCloseDocument", IDS_JSDMB_OPTIONS_CLOSE_DOC_BUTTON, std::nullopt,
           MakeCallback(IsClosingCancelled), MakeCallback(DMBCloseDocExecute)},
      };
      for (const Button& button : buttons) AddButton(fSelf->toolBar_, button);
    }
  }
  RegisterNotification<Notification::kDocViewDidOpen>(MakeCallback(StatusDidOpen));
}

void CJavaScriptTrustStatusModule::EnableJSOnceForDoc(void* data) {
  const auto window = static_cast<QVDoc>(data);
  if (IsGone(window)) return;
  const CQSText location =
      JSTrustGetPathTextForTrustedLocations(PathOfDocument(HostApplication_DocGetPDDoc(window)));
  if (location.isEmpty()) return;
  // The trust has to stand before the document is opened again. A second choice for the same
  // window replaces its pending entry.
  TrustDocOnceForJavaScript(location);
  PendingOnce().insert_or_assign(window, location);
  HostApplication_RegisterIdleProc(MakeCallback(RefreshDocOnIdle), window, kIdlePeriod);
}

void CJavaScriptTrustStatusModule::EnableJSAlwaysForDoc(void* data) {
  const auto window = static_cast<QVDoc>(data);
  if (IsGone(window)) return;
  const CQSPathName path = PathOfDocument(HostApplication_DocGetPDDoc(window));
  CQSText location = JSTrustGetPathTextForTrustedLocations(path);
  if (location.isEmpty()) return;

  const char* kind = path.isLocalPath() ? "TrustedFolders" : "TrustedSites";
  OwnedCabinet locations(HostApplication_GetPrefCabinet(kTrustSection, kind));
  if (!locations) locations.reset(HostData_NewCabinet());
  const QSCabinet listed = HostData_CabinetGetCabinet(locations.get(), kTrustedList);
  // Works on a copy, because `listed` belongs to `locations` and is replaced there when the new
  // list goes in under the same key.
  const QSCabinet list = listed ? HostData_CopyCabinet(listed) : HostData_NewCabinet();
  // Keys may have gaps, and an entry must never be overwritten.
  int32_t key = HostData_CountCabinetKeys(list) + 1;
  while (HostData_CabinetHasKey(list, std::to_string(key).c_str())) ++key;
  // With the keys 1, 2 and 4 the count is 3, so the search starts at 4, finds it taken and puts
  // the location under 5.
  HostData_CabinetPutText(list, std::to_string(key).c_str(), location.release());
  HostData_CabinetPutCabinet(locations.get(), kTrustedList, list);
  HostShell_SetPrefCabinet(kTrustSection, kind, locations.get());
  // The preferences are committed before the idle call is asked for, so the reopened document
  // meets the new entry. Nothing goes into PendingOnce, as this trust is meant to last.
  HostShell_CommitPrefs(kTrustSection);
  HostApplication_RegisterIdleProc(MakeCallback(RefreshDocOnIdle), window, kIdlePeriod);
}

CQSText JSTrustGetPathTextForTrustedLocations(const CQSPathName& path) {
  if (!path) return CQSText();
  const QSAtom fileSystem = HostShell_GetFileSysName(path.fileSys());
  // The null atom is ruled out first, so a file system without a name is not mistaken for the
  // browser's.
  if (fileSystem != kNullAtom && fileSystem == HostKernel_AtomFromString(kBrowserFileSystem)) {
    return CQSText::FromUtf8(path.urlPath());
  }
  return path.getNewQSText(CQSPathName::kDisplay);
}

void QVClearMenu(QVMenu menu) {
  while (HostApplication_CountMenuItems(menu) > 0) {
    // Index 0 each time, because a removal moves the later items up; counting upwards would skip
    // every second one.
    const QVMenuItem item = HostApplication_AcquireMenuItemAt(menu, 0);
    if (const QVMenu submenu = HostApplication_AcquireSubmenu(item)) {
      QVClearMenu(submenu);
      HostApplication_ReleaseMenu(submenu);
    }
    HostApplication_RemoveMenuItem(item);
    HostApplication_ReleaseMenuItem(item);
  }
}
