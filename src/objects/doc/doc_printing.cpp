// The members that print a document, and the rules for printing without the print dialog.
#include <map>

#include "foundation/alert.h"
#include "foundation/extension.h"
#include "foundation/host_error.h"
#include "foundation/local_strings.h"
#include "foundation/notifications.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "objects/print/print_params.h"
#include "objects/print/seps_params.h"
#include "tezra/host/application.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"
#include "tezra/host/shell.h"
#include "tezra/host/utility.h"

namespace {

constexpr char kPrintParamsClass[] = "printParams";

// Throws NotAllowedError unless the document may be printed in some quality.
void RequirePrinting(DocCall& call) {
  if (!call.IsPermitted(PermissionOperation::kPrintHigh) &&
      !call.IsPermitted(PermissionOperation::kPrintLow)) {
    throw ScriptError::NotAllowed();
  }
}

std::map<QVDoc, bool>& SilentPrintAnswers();

void SilentPrintForgetView(QVDoc window, void*) { SilentPrintAnswers().erase(window); }

// What the user answered for a window, for as long as it is open.
std::map<QVDoc, bool>& SilentPrintAnswers() {
  static std::map<QVDoc, bool>* answers = [] {
    RegisterNotification<Notification::kDocViewDidClose>(MakeCallback(SilentPrintForgetView));
    return new std::map<QVDoc, bool>;
  }();
  return *answers;
}

// Whether a print without the dialog may go ahead: by the user's settings, for a trusted document's
// own code or a trusted script, or else as the user answers, once for each window.
bool SilentPrintFromJSOK(DocCall& call, QVDoc window) {
  if (HostApplication_GetPrefFlag("Security", "AllowSilentPrint", false)) return true;
  const PDDoc doc = HostApplication_DocGetPDDoc(window);
  if (CallingDocument() == doc &&
      HostAuxiliary_TrustManagerQuery(doc, TrustAction::kSilentPrinting, nullptr)) {
    return true;
  }
  if (call.IsPrivileged(kBatchOrConsole)) return true;

  auto& answers = SilentPrintAnswers();
  if (const auto known = answers.find(window); known != answers.end()) return known->second;
  const bool allowed = AskToGrant(window, LocalText(IDS_CONTINUE_PRINTING));
  answers[window] = allowed;
  return allowed;
}

// The document's window, or for the user's scripts a hidden one that lasts as long as this.
class PrintWindow {
 public:
  PrintWindow(DocCall& call, PDDoc doc) : window_(HostApplication_DocFromPDDoc(doc)) {
    if (window_) return;
    if (!call.IsPrivileged(kBatchOrConsole)) throw ScriptError::NotAllowed();
    CatchHostError([&] {
      HostDocument_AcquireDocument(doc);
      const CQSText title;  // The document's own.
      const QVDocOpenParams hidden{.visible = false};
      const auto open = [&] {
        window_ = HostApplication_OpenDocWithParams(doc, title.get(), &hidden);
      };
      if (CatchHostError(open)) HostDocument_ReleaseDocument(doc);
    });
    if (!window_) throw ScriptError::NotAllowed();
    opened_ = true;
  }
  PrintWindow(const PrintWindow&) = delete;
  PrintWindow& operator=(const PrintWindow&) = delete;
  ~PrintWindow() {
    if (opened_) CatchHostError([&] { HostApplication_CloseDoc(window_, /*noSave=*/true); });
  }

  QVDoc get() const { return window_; }

 private:
  QVDoc window_;
  bool opened_ = false;
};

bool PrintWithParamsObject(DocCall& call, TZObject params, QVDoc window) {
  PrintRequest request = CreateQVDocPrintParamsFromPP(params, window);
  const bool proceeds = request.get()->interactive || SilentPrintFromJSOK(call, window);
  if (proceeds) HostApplication_PrintWithParams(window, request.get());
  return proceeds;
}

// The object, when the only argument is one of class "printParams".
TZObject PrintParamsArgument(DocCall& call) {
  TZObject object = nullptr;
  _TZArgParseRec descriptors[] = {
      {"printParams", TZArgType::kObject, false, /*optional=*/false, &object}, {}};
  int32_t index = 0;
  _TZArgParseErrorRec error{};
  if (!TZArgParse(descriptors, call.context(), call.arguments(), &index, &error)) {
    if (TZIsExceptionPending(call.context())) throw PendingException();
    return nullptr;
  }
  const bool ofClass =
      object && std::string_view(TZObjectGetClassName(object)) == kPrintParamsClass;
  return ofClass ? object : nullptr;
}

bool Print(DocCall& call) {
  RequirePrinting(call);
  if (const TZObject params = PrintParamsArgument(call)) {
    const PrintWindow window(call, call.Document());
    return PrintWithParamsObject(call, params, window.get());
  }

  bool ui = true, silent = false, shrinkToFit = false, asImage = false, reverse = false;
  bool annotations = true;
  std::optional<int32_t> start, end;
  call.Parse(Optional("bUI", ui), Optional("nStart", start), Optional("nEnd", end),
             Optional("bSilent", silent), Optional("bShrinkToFit", shrinkToFit),
             Optional("bPrintAsImage", asImage), Optional("bReverse", reverse),
             Optional("bAnnotations", annotations));
  const PDDoc doc = call.Document();
  const int32_t count = HostDocument_GetPageCount(doc);
  const int32_t first = start.value_or(0);
  if (first < 0 || first >= count) throw ScriptError::Type("nStart");
  const int32_t last = end.value_or(start ? first : count - 1);
  if (last < 0 || last >= count) throw ScriptError::Type("nEnd");

  const PrintWindow window(call, doc);
  QVDocPrintBlock block;
  block.AttachPrinter();
  QVDocPrintParams& params = block.params;
  if (!HostShell_GetDefaultPrintParams(doc, &params)) throw call.Failure();
  params.interactive = ui;
  params.automatic = !silent;
  params.firstPage = first;
  params.lastPage = last;
  params.printerSelected = true;
  if (!annotations) params.emitFlags |= kEmitNoAnnotations;
  params.printAsImage = asImage;
  params.reversePages = reverse;
  params.pageHandling = shrinkToFit ? 2 : 1;
  const bool proceeds = params.interactive || SilentPrintFromJSOK(call, window.get());
  if (proceeds) HostApplication_PrintWithParams(window.get(), &params);
  return proceeds;
}

TZObject GetPrintParams(DocCall& call) {
  QVDocPrintBlock block;
  block.AttachPrinter();
  if (!HostShell_GetDefaultPrintParams(call.Document(), &block.params)) throw call.Failure();
  return CreatePrintParams(call.context(), block.params);
}

// Has no window of its own to lend, unlike `print`.
bool PrintWithParams(DocCall& call) {
  TZObject params = nullptr;
  call.Parse(Required("printParams", params));
  RequirePrinting(call);
  return PrintWithParamsObject(call, params, call.Window());
}

void PrintSepsWith(DocCall& call, SepsRequest& request, QVDoc window) {
  request.get()->window = window;
  if (SilentPrintFromJSOK(call, window)) HostApplication_PrintSeparations(request.get());
}

void PrintSeps(DocCall& call) {
  RequirePrinting(call);
  const PDDoc doc = call.Document();
  const PrintWindow window(call, doc);
  SepsRequest request;
  if (!request.FillWithDefaults(doc)) throw call.Failure();
  QVDocPrintSepsParams& params = *request.get();
  params.firstPage = 0;
  params.lastPage = HostDocument_GetPageCount(doc) - 1;
  const QSFileSys fileSys = HostUtility_GetDefaultFileSystem();
  params.fileSysName = HostShell_GetFileSysName(fileSys);
  CQSPathName output = CQSPathName::Adopt(HostUtility_MakeTempPath(fileSys), fileSys);
  params.outputPath = output.get();
  request.SetOutput(std::move(output));
  PrintSepsWith(call, request, window.get());
}

TZObject GetPrintSepsParams(DocCall& call) {
  SepsRequest request;
  if (!request.FillWithDefaults(call.Document())) throw call.Failure();
  return CreatePrintParams(call.context(), *request.get());
}

void PrintSepsWithParams(DocCall& call) {
  TZObject params = nullptr;
  call.Parse(Required("printSepsParams", params));
  RequirePrinting(call);
  SepsRequest request = CreateQVDocSepsParamsFromPP(params);
  PrintSepsWith(call, request, call.Window());
}

constexpr Member kMembers[] = {
    Method<Print>("print"),
    Method<GetPrintParams>("getPrintParams"),
    Method<PrintWithParams>("printWithParams"),
    Method<PrintSeps>("printSeps"),
    Method<GetPrintSepsParams>("getPrintSepsParams"),
    Method<PrintSepsWithParams>("printSepsWithParams"),
};

}  // namespace

constinit const MemberList kDocPrintingMembers = kMembers;
