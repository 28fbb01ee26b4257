// The JavaScript page: its controls follow the stored preferences, and OK writes them back.
#include "ui/prefs/js_prefs.h"

#include <algorithm>
#include <memory>
#include <string>

#include "foundation/alert.h"
#include "foundation/host_error.h"
#include "foundation/lazy_atom.h"
#include "foundation/local_strings.h"
#include "foundation/path_name.h"
#include "foundation/text.h"
#include "foundation/unix/editor.h"
#include "plugin/scripts/document_scripts.h"
#include "plugin/security/document_trust.h"
#include "runtime/upcalls.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"
#include "ui/framework/item.h"
#include "ui/framework/suites.h"
#include "ui/framework/utils.h"
#include "ui/prefs/prefs_panel.h"

namespace {

// Runs the preferences page for JavaScript, its debugger and the script editor, and builds the
// command line for an external editor. InitSelf loads the stored values into the controls and
// wraps those whose changes matter in CJSPrefsItem objects. A user's change goes from such an
// object's Notify to Changed, which opens the chooser, updates the size list or enables and
// disables dependent controls. Validate checks the editor command, and Save stores the values and
// reinitialises documents when JavaScript goes from off to on.
constexpr char kSection[] = "JSPrefs";
constexpr uint32_t kLayout = 5700;
constexpr char kLayoutName[] = "wdgJSPrefs";
const CLazyAtom JavaScript_K("JavaScript");

// Check boxes and the keys that they show, with their defaults.
struct Flag {
  WDGItemID id;
  const char* key;
  bool fallback;
};
// InitSelf and Save both loop over this table, so a row is enough to load and store a check box.
// One that depends on another also needs a place in EnableDisableControls.
constexpr Flag kFlags[] = {
    {WDGCode("enab"), "EnableJS", true},
    {WDGCode("enbm"), "EnableMenuItems", false},
    {WDGCode("enbg"), "EnableGlobalSecurity", true},
    {WDGCode("open"), "ConsoleOpen", false},
    {WDGCode("debu"), "EnableDebugger", false},
    {WDGCode("save"), "SaveBreakpoints", false},
    {WDGCode("inpu"), "ConsoleInput", false},
};
// The position is the stored value of "Exceptions": rad3 is 0, rad4 is 1 and rad5 is 2. Changing
// the order would change the meaning of preferences already saved.
constexpr WDGItemID kExceptionRadios[] = {WDGCode("rad3"), WDGCode("rad4"), WDGCode("rad5")};
constexpr WDGItemID kBuiltIn = WDGCode("rad1");
constexpr WDGItemID kExternal = WDGCode("rad2");
constexpr WDGItemID kEditorPath = WDGCode("edit");
constexpr WDGItemID kBrowse = WDGCode("bttn");
constexpr WDGItemID kFont = WDGCode("font");
constexpr WDGItemID kFontSize = WDGCode("fsiz");
// Sizes in points that the list offers; any other from 4 to 144 can be typed, and joins it.
constexpr const char* kFontSizes[] = {"6", "8", "9", "10", "12", "14", "18"};
constexpr int32_t kSmallestFontSize = 4;
constexpr int32_t kLargestFontSize = 144;

struct KnownEditor {
  // Looked for anywhere in the lower-case file name, so "nvim" finds the "vim" row. A name that
  // contains another must come first if its arguments differ, as "gvim" does before "vim".
  const char* name;
  // Added after the quoted path as it stands, so its markers are not escaped.
  const char* arguments;
};
// The first row whose name the program's file name holds.
constexpr KnownEditor kEditors[] = {
    {"emacs", "[+%n] \"%f\""}, {"xemacs", "[+%n] \"%f\""}, {"gvim", "-f [+%n] \"%f\""},
    {"vim", "[+%n] \"%f\""},   {"vi", "[+%n] \"%f\""},
};

// Declared ahead because the item class refers to the panel; Notify is defined after the panel,
// where Changed is known.
class CJSPrefsWDGDialog;

class CJSPrefsItem : public BaseWDGItem {
 public:
  CJSPrefsItem(WDGItem item, CJSPrefsWDGDialog& owner)
      : BaseWDGItem(item, nullptr), owner_(owner) {}
  void Notify(WDGNotifier notifier) override;

 private:
  // The panel owns these objects through watched_, so the reference stays valid for as long as
  // they exist.
  CJSPrefsWDGDialog& owner_;
};

class CJSPrefsWDGDialog : public CQorvWDGPrefsPanel {
 public:
  CJSPrefsWDGDialog()
      : CQorvWDGPrefsPanel(IDS_JSCOMMAND_TITLE, kLayout, kLayoutName, JavaScript_K) {}

  void InitSelf() override {
    const WDGItemSuite* items = getWDGItem();
    for (const Flag& flag : kFlags) {
      const WDGItem item = Find(flag.id);
      // A check box missing from the layout is skipped here and in Save, so its stored value is
      // kept.
      if (!item) continue;
      items->SetBooleanValue(item, HostApplication_GetPrefFlag(kSection, flag.key, flag.fallback));
      watched_.push_back(std::make_unique<CJSPrefsItem>(item, *this));
    }
    // Only sets the flag and never clears it; Save does that once JavaScript has been turned on.
    if (!HostApplication_GetPrefFlag(kSection, "EnableJS", true)) javaScriptWasOff_ = true;
    const int32_t exceptions = HostApplication_GetPrefInteger(kSection, "Exceptions", 0);
    for (size_t i = 0; i < std::size(kExceptionRadios); ++i) {
      if (const WDGItem radio = Find(kExceptionRadios[i])) {
        // A stored value outside 0 to 2 leaves all three unselected, and Save then writes no new
        // one.
        items->SetBooleanValue(radio, exceptions == static_cast<int32_t>(i));
      }
    }
    const bool builtIn = HostApplication_GetPrefFlag(kSection, "ChooseDialog", true);
    items->SetBooleanValue(Find(kBuiltIn), builtIn);
    items->SetBooleanValue(Find(kExternal), !builtIn);
    for (const WDGItemID id : {kBuiltIn, kExternal, kBrowse}) {
      watched_.push_back(std::make_unique<CJSPrefsItem>(Find(id), *this));
    }
    const CQSText path = CQSText::Adopt(HostApplication_GetPrefValue(kSection, "EditorPath"));
    WDGUtils::SetQSText(Find(kEditorPath), path.get());
    InitFont();
    // Comes after the values are set, since it reads the check boxes and radio buttons to decide
    // what is enabled.
    EnableDisableControls();
  }

  bool Validate() override {
    static bool s_busy = false;
    // A second call that arrives while an alert of the first is still up is refused, so alerts do
    // not pile up.
    if (s_busy) return false;
    s_busy = true;
    bool accepted = true;
    const CQSText command = WDGUtils::GetQSText(Find(kEditorPath));
    // The command matters only for the external editor; with the built-in one chosen, an empty or
    // rejected command does not stop the page.
    if (!Value(kBuiltIn) && command.isEmpty()) {
      CQVAlertEx().IDisplay(AlertIcon::kStop, AlertButtons::kOk, IDS_JAVASCRIPT_EDITORNAME_ERROR,
                            nullptr, true);
      accepted = false;
    } else if (!Value(kBuiltIn) && !mdIsCommandLineSafe(command.Utf8())) {
      CQVAlertEx().IDisplay(AlertIcon::kCaution, AlertButtons::kOk,
                            IDS_UNIX_ERROR_UNSAFE_EXT_EDITOR_CMD_LINE_PREFS_DLG);
      accepted = false;
    }
    s_busy = false;
    // Only a warning, which leaves the answer as it is. It appears when JavaScript is being turned
    // off, was on before, and an open document needs it.
    if (!Value(WDGCode("enab")) && !javaScriptWasOff_ && DoesAnyOpenDocRequireEnableJS()) {
      CQVAlertEx().IDisplay(AlertIcon::kCaution, AlertButtons::kOk, IDS_JAVASCRIPT_FORCE_EXEC_WARN);
    }
    return accepted;
  }

  void Save() override {
    const bool on = Value(WDGCode("enab"));
    for (const Flag& flag : kFlags) {
      if (Find(flag.id)) HostShell_SetPrefFlag(kSection, flag.key, Value(flag.id));
    }
    TZSetEnableJSWarningFlag(true);
    // Runs after the flags above are stored, and only on the change from off to on. Saving again
    // with JavaScript still on does not reinitialise the documents.
    if (javaScriptWasOff_ && on) {
      QTZDocReInitAll();
      javaScriptWasOff_ = false;
    } else if (!on) {
      javaScriptWasOff_ = true;
    }
    for (size_t i = 0; i < std::size(kExceptionRadios); ++i) {
      if (Value(kExceptionRadios[i])) {
        HostShell_SetPrefInteger(kSection, "Exceptions", static_cast<int32_t>(i));
        break;
      }
    }
    HostShell_SetPrefFlag(kSection, "ChooseDialog", Value(kBuiltIn));
    const CQSText command = WDGUtils::GetQSText(Find(kEditorPath));
    HostShell_SetPrefText(kSection, "EditorPath", command.get());
    // Follows all the writes to this section. The font below is set by a separate call, so an
    // error there comes after these values have been committed.
    HostShell_CommitPrefs(kSection);
    if (const WDGItem size = Find(kFontSize)) {
      CQSText name;
      WDGUtils::GetTextOfSelectedEntry(Find(kFont), name);
      const double points = getWDGItem()->GetIntValue(size);
      // The name stays empty when no family is selected, and the font is then left alone.
      if (!name.isEmpty()) CatchHostError([&] { HostShell_SetEditorFont(name.get(), points); });
    }
  }

  // InitSelf only appends to this list, so it has to be emptied before the page is set up again.
  void DestroySelf() override { watched_.clear(); }

  void Changed(WDGItem item) {
    if (item == Find(kBrowse)) return BrowseForEditor();
    if (item == Find(kFontSize)) return NotifyPopUp(item);
    EnableDisableControls();
  }

 private:
  // A control that is missing from the layout reads as off.
  bool Value(WDGItemID id) const {
    const WDGItem item = Find(id);
    return item && getWDGItem()->GetBooleanValue(item);
  }

  void Enable(WDGItemID id, bool enable) const {
    if (const WDGItem item = Find(id)) getWDGItem()->Enable(item, enable);
  }

  void EnableDisableControls() {
    const bool on = Value(WDGCode("enab"));
    // Both boxes are needed: the debugger box can stay checked while it is disabled, and would
    // otherwise keep its dependent controls enabled.
    const bool debugging = on && Value(WDGCode("debu"));
    for (const WDGItemID id :
         {WDGCode("enbm"), WDGCode("enbg"), WDGCode("open"), WDGCode("debu"), WDGCode("inpu")})
      Enable(id, on);
    for (const WDGItemID id :
         {WDGCode("excp"), WDGCode("rad3"), WDGCode("rad4"), WDGCode("rad5"), WDGCode("save")})
      Enable(id, debugging);
    const bool external = !Value(kBuiltIn);
    Enable(kEditorPath, external);
    Enable(kBrowse, external);
    Enable(kFont, !external);
    Enable(kFontSize, !external);
  }

  // The families to choose from, with the current one chosen, and the size.
  void InitFont() {
    const WDGItem font = Find(kFont);
    const WDGItem size = Find(kFontSize);
    if (!font || !size) return;
    CQSText name;
    double points = 0;
    HostShell_GetEditorFont(
        name.get(), &points,
        [](QSConstText family, void* list) {
          // The list arrives as the void pointer that is passed along after the callback.
          WDGUtils::AddStringToItemList(static_cast<WDGItem>(list), family, false, 1);
        },
        font);
    // Has to wait until the callback has filled the list, or there would be no entry to find.
    WDGUtils::SetSelectedEntryByText(font, name.get());
    getWDGItem()->SetIntRange(size, kSmallestFontSize, kLargestFontSize);
    for (const char* entry : kFontSizes) {
      WDGUtils::AddStringToItemList(size, CQSText::FromUtf8(entry).get(), false, 1);
    }
    // The cast drops any fraction, so 10.5 points are shown as 10.
    getWDGItem()->SetIntValue(size, static_cast<int32_t>(points));
    // A stored size outside kFontSizes, such as 11, gets an entry of its own here.
    AddEntryAndSelect(size);
    watched_.push_back(std::make_unique<CJSPrefsItem>(size, *this));
  }

  static void NotifyPopUp(WDGItem size) { AddEntryAndSelect(size); }

  // A size typed into the field joins the list.
  static void AddEntryAndSelect(WDGItem size) {
    const CQSText text = CQSText::FromUtf8(std::to_string(getWDGItem()->GetIntValue(size)));
    // Looking first keeps a size from being listed twice. A new one is added at the end, not in
    // numeric order.
    if (const WDGEntry entry = getWDGList()->FindEntryW(size, text.Units().c_str(), false)) {
      getWDGEntry()->Select(entry, true);
    } else {
      WDGUtils::AddStringToItemList(size, text.get(), true, 1);
    }
  }

  // The viewer's own chooser, which also takes the answers given in advance.
  void BrowseForEditor() {
    CQSText title;
    title.set(IDS_BROWSE_EDITOR);
    const std::string description = title.Utf8();
    // The parameters hold only a pointer to the title, so description must outlive the call to the
    // chooser.
    const QVFileDialogParams params{.title = description.c_str()};
    QSFileSys fileSys = nullptr;
    QSPathName chosen = nullptr;
    if (!HostApplication_ShowOpenFileDialog(&params, &fileSys, &chosen)) return;
    const CQSPathName path = CQSPathName::Adopt(chosen, fileSys);
    if (!path) return;
    // Fills in the field only; the preference changes when Save runs.
    WDGUtils::SetQSText(Find(kEditorPath),
                        CQSText::FromUtf8(EditorCommandFor(path.diPath())).get());
  }

  std::vector<std::unique_ptr<CJSPrefsItem>> watched_;
  bool javaScriptWasOff_ = false;
};

void CJSPrefsItem::Notify(WDGNotifier notifier) {
  // The base class handles the notification first, and only changes made by the user are passed on
  // to the panel.
  BaseWDGItem::Notify(notifier);
  if (IsNotification(notifier, kWDGUserChanged)) owner_.Changed(handle());
}

// Made once and kept for the life of the plug-in.
CJSPrefsWDGDialog* gJSWDGPrefsPanel = nullptr;

}  // namespace

void initJSPrefs() {
  if (!gJSWDGPrefsPanel) gJSWDGPrefsPanel = new CJSPrefsWDGDialog;
}

// Reads the stored preference, not the check box, so a change on the page counts only after Save.
bool IsDebuggerEnabled() { return HostApplication_GetPrefFlag(kSection, "EnableDebugger", false); }

std::string EditorCommandFor(std::string_view programPath) {
  std::string path(programPath);
  // Without a slash, find_last_of gives npos, and adding 1 wraps it to 0, so the whole path is
  // taken as the name.
  std::string name = path.substr(path.find_last_of('/') + 1);
  // The unsigned char parameter keeps bytes above 0x7F from reaching tolower as negative values.
  std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto known = std::ranges::find_if(
      kEditors, [&](const KnownEditor& editor) { return name.find(editor.name) != name.npos; });
  // An unknown program with nothing to escape is returned as it is, without quotes:
  // "/usr/bin/nano" stays the same.
  if (known == std::end(kEditors)) {
    const bool plain = path.find_first_of(" \t\"\\%[]") == path.npos;
    if (plain) return path;
  }
  // Quoted for the shell, with the template's own markers escaped.
  std::string quoted = "\"";
  // Quotes and backslashes get a backslash, and template markers get a percent sign: /opt/my%ed
  // becomes "/opt/my%%ed".
  for (const char c : path) {
    if (c == '"' || c == '\\') quoted += '\\';
    if (c == '%' || c == '[' || c == ']') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  // For /usr/bin/gvim this gives "/usr/bin/gvim" -f [+%n] "%f", where only the path has been
  // escaped.
  return known == std::end(kEditors) ? quoted : quoted + ' ' + known->arguments;
}
