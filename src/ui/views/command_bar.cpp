// The command bar. Its views live from the first time it is shown until the plug-in unloads.
#include "ui/views/command_bar.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "foundation/ascii.h"
#include "foundation/host_error.h"
#include "foundation/local_strings.h"
#include "foundation/text.h"
#include "plugin/scripts/run_with_event.h"
#include "runtime/context.h"
#include "runtime/event.h"
#include "tezra/host/application.h"
#include "tezra/host/web_capture.h"
#include "tezra/owned.h"
#include "tezra/unicode.h"

namespace {

constexpr char kGoIcon[] = "go.png";
constexpr std::string_view kWebSchemes[] = {"http://", "https://"};

std::unique_ptr<CQVTableContainerView> s_bar;
std::unique_ptr<CQVStaticTextView> s_label;
std::unique_ptr<CQVComboBoxView> s_field;
std::unique_ptr<CQVPropertyButtonView> s_go;

bool CanOpenAddresses() { return gHostWebCaptureHFT != nullptr; }

CQSText Local(StrIDS id) {
  CQSText text;
  text.set(id);
  return text;
}

bool LabelReadsAddress() {
  if (!s_label) return false;
  CQSText text;
  s_label->GetText(text.get());
  return text.Units() == Local(IDS_MENU_JS_COMMAND_BAR_ADDRESS).Units();
}

bool IsWebAddress(std::string_view text) {
  return std::ranges::any_of(kWebSchemes, [&](std::string_view scheme) {
    return text.size() >= scheme.size() &&
           EqualsIgnoringCase(text.substr(0, scheme.size()), scheme);
  });
}

void Run(std::u16string_view script) {
  const QVDoc window = HostApplication_GetActiveDoc();
  const PDDoc doc = window ? HostApplication_DocGetPDDoc(window) : nullptr;
  const TZContext context = TZGetPrivateContext();
  const TempScope scope(context);
  RunScript(doc, script, NewEvent(context, kConsoleExec));
}

}  // namespace

namespace JSCommandBar {

QVView BtnCreateProc(QVView parent, void*) {
  QVView face = nullptr;
  CatchHostError([&] {
    s_bar = std::make_unique<CQVTableContainerView>(parent);
    s_bar->SetNumColumns(3);
    s_bar->SetGutters(4, 0);
    s_bar->SetGlobalOffsets(2);

    s_label = std::make_unique<CQVStaticTextView>(s_bar->GetView());
    s_label->SetText(
        Local(CanOpenAddresses() ? IDS_MENU_JS_COMMAND_BAR_ADDRESS : IDS_MENU_JS_COMMAND_BAR_SCRIPT)
            .get());
    s_label->SetClickProc(STExeProc);

    s_field = std::make_unique<CQVComboBoxView>(s_bar->GetView());
    s_field->SetExecuteProc(CBViewExecuteProc, nullptr);
    s_field->SetExecutePolicy(QVExecutePolicy::kOnReturn);

    s_go = std::make_unique<CQVPropertyButtonView>(s_bar->GetView(), kButtonName);
    s_go->SetIcon(HostShell_GetIconByName(kGoIcon));
    s_go->SetExecProc(QVPBViewExecuteProc, nullptr);
    face = s_bar->GetView();
  });
  return face;
}

void STExeProc(CQVStaticTextView& label, void*) {
  if (!CanOpenAddresses()) return;
  CatchHostError([&] {
    label.SetText(Local(LabelReadsAddress() ? IDS_MENU_JS_COMMAND_BAR_SCRIPT
                                            : IDS_MENU_JS_COMMAND_BAR_ADDRESS)
                      .get());
  });
}

void QVPBViewExecuteProc(QVView, void*) {
  if (!s_field) return;
  CatchHostError([&] {
    CQSText text;
    s_field->GetText(text.get());
    CBViewExecuteProc(s_field->GetView(), text.get(), nullptr);
  });
}

void CBViewExecuteProc(QVView, QSConstText text, void*) {
  // A script that the bar runs may make the viewer execute the bar again.
  static bool running = false;
  if (running) return;
  running = true;
  const OnExit done([] { running = false; });
  const std::u16string typed(TextUnits(text));
  CatchHostError([&] {
    if (CanOpenAddresses() && LabelReadsAddress() && IsWebAddress(ToUtf8(typed))) {
      HostWebCapture_OpenURL(ToUtf8(typed).c_str());
    } else if (!typed.empty()) {
      Run(typed);
    }
  });
}

void DestroyViews() {
  s_go.reset();
  s_field.reset();
  s_label.reset();
  s_bar.reset();
}

}  // namespace JSCommandBar

const char* ShowCommandBarProc() {
  CatchHostError([] {
    QVToolBar bar = HostShell_FindToolBar(JSCommandBar::kToolBarName);
    if (!bar) {
      bar = HostShell_NewToolBar(JSCommandBar::kToolBarName, Local(IDS_MENU_JS_COMMAND_BAR).get());
      const QVToolButton button =
          HostShell_NewViewToolButton(HostKernel_AtomFromString(JSCommandBar::kButtonName),
                                      JSCommandBar::BtnCreateProc, nullptr);
      HostApplication_AddToolButton(bar, button, kAppendPosition);
    }
    HostShell_ShowToolBar(bar, HostApplication_GetActiveDoc(), true);
  });
  return JSCommandBar::kToolBarName;
}
