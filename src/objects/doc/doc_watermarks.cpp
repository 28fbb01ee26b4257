// The members that put watermarks on pages, made of text or of a page of another file.
#include "foundation/host_error.h"
#include "hostdata/cos/smart_page.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "plugin/security/script_path.h"
#include "runtime/conversions.h"
#include "runtime/errors.h"
#include "tezra/host/application.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"

namespace {

// What the two kinds of watermark share, with their defaults.
struct Placement {
  // A negative number means that the script gave no page. Record tests only for 0 or more, so any
  // negative value from a script counts the same as the default.
  int32_t start = -1, end = -1;
  bool onTop = true, onScreen = true, onPrint = true;
  // 1 is the centre on both axes. Record tests for the other codes and sends everything else to
  // the centre, so an unknown number is no error.
  int32_t horizontalAlignment = 1, verticalAlignment = 1;
  double horizontalValue = 0, verticalValue = 0;
  bool percentage = false;
  double scale = 1;
  bool fixedPrint = false;
  double rotation = 0, opacity = 1;

  // Called after Parse has filled the fields. The doubles are narrowed to float here, and scale,
  // rotation and opacity go to the host without a range check.
  WatermarkParams Record() const {
    WatermarkParams record;
    // Both given, one page, from the first page, or all pages.
    record.firstPage = start >= 0 ? start : 0;
    // Pages count from 0. Start 2 with end 5 gives pages 2 to 5, start 2 alone gives 2 to 2, end 5
    // alone gives 0 to 5, and neither gives 0 to kWatermarkToLastPage.
    record.lastPage = end >= 0 ? end : start >= 0 ? start : kWatermarkToLastPage;
    record.fixedPrintSize = fixedPrint;
    record.onTop = onTop;
    record.onScreen = onScreen;
    record.onPrint = onPrint;
    // Scripts say 0, 1, 2 from left to right, and 3, 1, 4 from top to bottom.
    record.horizontalAlignment = horizontalAlignment == 0   ? WatermarkAlignment::kStart
                                 : horizontalAlignment == 2 ? WatermarkAlignment::kEnd
                                                            : WatermarkAlignment::kCentre;
    // The horizontal codes do not carry over: 0 and 2, the two sides there, both mean the centre
    // here.
    record.verticalAlignment = verticalAlignment == 3   ? WatermarkAlignment::kStart
                               : verticalAlignment == 4 ? WatermarkAlignment::kEnd
                                                        : WatermarkAlignment::kCentre;
    record.horizontalOffset = static_cast<float>(horizontalValue);
    record.verticalOffset = static_cast<float>(verticalValue);
    record.offsetsArePercentages = percentage;
    record.scale = static_cast<float>(scale);
    record.rotation = static_cast<float>(rotation);
    record.opacity = static_cast<float>(opacity);
    return record;
  }
};

// A new watermark's group takes the state that viewing gives it, and the window shows the pages
// again.
void ShowWatermark(PDDoc doc) {
  // Needs the watermark to be in the document already, so both callers come here last. This step
  // is done for a document without a window too.
  HostDocument_OCApplyAutoState(HostDocument_GetOCContext(doc), HostDocument_GetOCConfig(doc),
                                HostKernel_AtomFromString("View"));
  const QVDoc window = HostApplication_DocFromPDDoc(doc);
  // Without a window, or with one whose state is not 0, there is nothing to draw again.
  if (!window || HostApplication_QueryDocState(window)) return;
  for (int32_t i = 0; i < HostApplication_DocGetNumPageViews(window); ++i) {
    HostApplication_PageViewRedraw(HostApplication_DocGetNthPageView(window, i), nullptr);
  }
}

// The shared body of both text members. It asks for no permission, so a caller that needs one must
// ask before calling.
void AddTextWatermark(DocCall& call) {
  std::u16string text;
  int32_t textAlignment = 0;
  std::string font = "Helvetica";
  double fontSize = 24;
  TZVal colour = nullptr;
  Placement p;
  // Parse writes straight into these variables and the fields of p, so their initial values are
  // the defaults for what the script leaves out.
  call.Parse(
      Required("cText", text), Optional("nTextAlign", textAlignment), Optional("cFont", font),
      Optional("nFontSize", fontSize), Optional("aColor", colour), Optional("nStart", p.start),
      Optional("nEnd", p.end), Optional("bOnTop", p.onTop), Optional("bOnScreen", p.onScreen),
      Optional("bOnPrint", p.onPrint), Optional("nHorizAlign", p.horizontalAlignment),
      Optional("nVertAlign", p.verticalAlignment), Optional("nHorizValue", p.horizontalValue),
      Optional("nVertValue", p.verticalValue), Optional("bPercentage", p.percentage),
      Optional("nScale", p.scale), Optional("bFixedPrint", p.fixedPrint),
      Optional("nRotation", p.rotation), Optional("nOpacity", p.opacity));
  const PDDoc doc = call.Document();

  // The record below holds only what get() gives, so this text has to live until the host call is
  // over.
  const CQSText shown(text);
  WatermarkTextParams record;
  record.text = shown.get();
  // An unknown number means the start here, unlike the placement on the page, where it means the
  // centre.
  record.alignment = textAlignment == 1   ? WatermarkAlignment::kCentre
                     : textAlignment == 2 ? WatermarkAlignment::kEnd
                                          : WatermarkAlignment::kStart;
  record.font = HostKernel_AtomFromString(font.c_str());
  record.fontSize = static_cast<float>(fontSize);
  // What is no colour is black.
  if (!colour || !QTZUtilUnloadColor(call.context(), colour, &record.color) ||
      record.color.space == PDColorSpace::kNone) {
    // The whole colour is reset, so nothing that a failed conversion may have written stays in the
    // record.
    record.color = {};
  }
  const WatermarkParams placement = p.Record();
  // The host tells which font or character it cannot use, and the script is told that.
  const QSErrorCode code =
      CatchHostError([&] { HostAuxiliary_AddWatermarkFromText(doc, &record, &placement); });
  // Only this code becomes an argument error with the host's message; other failures are raised by
  // their own code. Either way ShowWatermark is not reached.
  if (code == kErrorBadParameter) throw ScriptError::InvalidArgs(HostErrorMessage(code));
  if (code != kNoError) throw ScriptError::Raise(code);
  ShowWatermark(doc);
}

void AddWatermarkFromText(DocCall& call) {
  // Called for its check alone, ahead of Parse, so a document that forbids the change fails before
  // any argument is read. AddTextWatermark fetches the document again.
  call.Document(PermissionOperation::kModify, PermissionObject::kPage);
  AddTextWatermark(call);
}

// Asks no permission, for callers that have asked it themselves.
void AddWatermarkFromTextNoPerms(DocCall& call) { AddTextWatermark(call); }

// A document opened for the length of a call.
class Source {
 public:
  // Takes over the caller's reference. Copying is deleted because two owners would release the
  // same document twice.
  explicit Source(PDDoc doc) : doc_(doc) {}
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  ~Source() { HostDocument_ReleaseDocument(doc_); }
  operator PDDoc() const { return doc_; }

 private:
  PDDoc doc_;
};

void AddWatermarkFromFile(DocCall& call) {
  // Comes first, so a script without the privilege is refused before its path is resolved or any
  // file is opened.
  call.RequirePrivilege(kBatchOrConsole);
  CQSText pathText;
  int32_t sourcePage = 0;
  Placement p;
  call.Parse(Required("cDIPath", pathText), Optional("nSourcePage", sourcePage),
             Optional("nStart", p.start), Optional("nEnd", p.end), Optional("bOnTop", p.onTop),
             Optional("bOnScreen", p.onScreen), Optional("bOnPrint", p.onPrint),
             Optional("nHorizAlign", p.horizontalAlignment),
             Optional("nVertAlign", p.verticalAlignment),
             Optional("nHorizValue", p.horizontalValue), Optional("nVertValue", p.verticalValue),
             Optional("bPercentage", p.percentage), Optional("nScale", p.scale),
             Optional("bFixedPrint", p.fixedPrint), Optional("nRotation", p.rotation),
             Optional("nOpacity", p.opacity));
  const PDDoc doc = call.Document(PermissionOperation::kModify, PermissionObject::kPage);

  const CQSPathName path = ResolveScriptPath(pathText, {.relativeTo = doc});
  if (!path) throw ScriptError::General();
  // A file named otherwise may still be made a document.
  PDDoc opened = nullptr;
  // The choice goes by the path without a look at the content. Only the first branch can ask for a
  // password.
  if (path.isPDF(/*checkContent=*/false, CQSPathName::PdfKind::kPdf)) {
    opened = HostDocument_OpenDocument(path.get(), path.fileSys(), PasswordPrompt::kWhenNeeded);
  } else if (!HostApplication_OpenFileAsDocument(nullptr, path.get(), path.fileSys(), &opened, 0)) {
    throw ScriptError::General();
  }
  // Both ways of opening meet here, so one owner releases the document on every later exit,
  // including the throw for a bad page.
  const Source source(opened);
  // In a file of 3 pages, 0 to 2 pass and 3 fails.
  if (sourcePage < 0 || sourcePage >= HostDocument_GetPageCount(source)) {
    throw ScriptError::General();
  }
  const WatermarkParams placement = p.Record();
  // The temporary page lives until this statement ends, and source until the function does, so the
  // page is let go before its document.
  HostDocument_AddWatermarkFromPage(doc, CSmartPDPage(source, sourcePage), &placement);
  ShowWatermark(doc);
}

constexpr Member kMembers[] = {
    Method<AddWatermarkFromText>("addWatermarkFromText"),
    Hidden(Method<AddWatermarkFromTextNoPerms>("addWatermarkFromTextNoPerms")),
    Method<AddWatermarkFromFile>("addWatermarkFromFile"),
};

}  // namespace

// Constant initialisation makes the list ready before any static constructor runs.
constinit const MemberList kDocWatermarksMembers = kMembers;
