// Opens, orders and closes document windows.
#include "viewer/window.h"

#include <algorithm>
#include <deque>

#include "core/path.h"
#include "core/report.h"
#include "core/text.h"
#include "pdf/document.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/host/shell.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"
#include "viewer/actions.h"
#include "viewer/notifications.h"

namespace host {
namespace {

using State = _t_QVDoc::State;

// Runs each document window from opening to closing and decides which one is in front. OpenWindow
// links a window and its document to each other, and Close unlinks them and takes the window out
// of all three lists. Broadcasts and alerts can run other code that opens or closes windows, so
// loops that make them work on a copy of s_windows or look at the list afresh each time.
std::vector<QVDoc> s_windows;
std::vector<QVDoc> s_stack;   // The visible windows; the last is in front.
std::vector<QVDoc> s_pushed;  // Active in place of the front one; null once closed.
// What AnnounceFront last broadcast, kept so that an unchanged front window is not announced
// again.
QVDoc s_announcedFront = nullptr;
QVDocCloseRequestProc s_closeRequest = nullptr;

// Appending to a deque leaves the addresses of its elements valid, and the deque itself is never
// destroyed, so the handle of a closed window can still be read.
QVDoc NewWindow(PDDoc doc, std::string title, bool visible) {
  static auto& records = *new std::deque<_t_QVDoc>;
  // The record is made empty first because its frame and view must hold its address.
  const QVDoc window = &records.emplace_back();
  *window = {.doc = doc, .title = std::move(title), .frame = {window, visible}, .view = {window}};
  s_windows.push_back(window);
  if (visible) s_stack.push_back(window);
  return window;
}

void AnnounceFront() {
  if (s_announcedFront == ActiveWindow()) return;
  // Set before the broadcast, so that a handler that changes the front again is compared with the
  // newer window.
  s_announcedFront = ActiveWindow();
  Broadcast<Notification::kFrontDocDidChange>(s_announcedFront);
}

void ReleasePath(QSPathName path) { HostUtility_ReleasePath(nullptr, path); }

// Where a document that has no file yet is saved; empty when the user cancels.
std::filesystem::path AskWhereToSave() {
  const QVFileDialogParams params{
      .filterDescription = "PDF files", .extension = "pdf", .title = "Save As"};
  QSFileSys fileSys = nullptr;
  QSPathName chosen = nullptr;
  if (!HostApplication_ShowSaveFileDialog(&params, &fileSys, &chosen)) return {};
  // Owns the path before PathOf runs, so that it is released even if that raises.
  const Owned<QSPathName, ReleasePath> owned(chosen);
  return PathOf(chosen);
}

// Tells the person, on standard error and in a window, what could not be done; false when it
// failed.
template <class Work>
bool DoOrTell(Work&& work) {
  const auto error = Try(work);
  if (!error) return true;
  Report("tezra-host: " + error->message);
  HostApplication_ShowSimpleAlert(AlertIcon::kStop, error->message.c_str(), "OK", nullptr, nullptr,
                                  /*beep=*/false);
  return false;
}

// False when the user would rather keep the window.
bool OfferToSave(QVDoc window) {
  enum Button { kYes = 1, kNo = 2 };
  const std::string question = "Save the changes to " + TitleOf(window) + " before closing?";
  const int32_t button = HostApplication_ShowSimpleAlert(AlertIcon::kQuestion, question.c_str(),
                                                         "Yes", "No", "Cancel", /*beep=*/false);
  // No lets the closing go on without saving; any other answer but Yes keeps the window.
  if (button != kYes) return button == kNo;

  std::filesystem::path path = FilePathOf(window->doc);
  if (path.empty()) path = AskWhereToSave();
  if (path.empty()) return false;
  // A document that cannot be written stays open with its changes, as if the user had cancelled.
  return DoOrTell([&] { SaveDocument(window->doc, absolute(path)); });
}

// Closing is refused only when the procedure returns true and has cleared mayClose. With no
// procedure, or one that raises before it answers, decided stays false and the window may close.
bool PluginsAgreeToClose(QVDoc window) {
  bool decided = false;
  bool mayClose = true;
  if (s_closeRequest) TryAndReport([&] { decided = s_closeRequest(window, &mayClose); });
  return !decided || mayClose;
}

// The order matters: while kDocViewWillClose is broadcast the window still passes Live, and by
// kDocViewDidClose it is closed, unlisted and unlinked from its document. The document goes only
// after those handlers have run.
void Close(QVDoc window) {
  window->state = State::kClosing;
  Broadcast<Notification::kDocViewWillClose>(window);
  window->state = State::kClosed;
  ClearSelection(window);
  std::erase(s_windows, window);
  std::erase(s_stack, window);
  // Nulled rather than erased, so that each push keeps its own pop: closing A turns [A, B] into
  // [null, B].
  std::ranges::replace(s_pushed, window, nullptr);
  window->doc->window = nullptr;
  Broadcast<Notification::kDocViewDidClose>(window);
  CloseDocumentIfUnused(window->doc);
  AnnounceFront();
}

}  // namespace

QVDoc OpenWindow(PDDoc doc, std::string title, bool visible) {
  Require(Live(doc).state == _t_PDDoc::State::kOpen, "The document is closing.");
  // A document has one window at most; a second request takes no reference and leaves the title as
  // it was.
  if (const QVDoc existing = doc->window) {
    if (visible) BringToFront(existing);
    return existing;
  }

  Require(doc->references > 0, "A new window needs a reference to its document.");
  // The caller's reference passes to the window.
  --doc->references;
  // Linked before any broadcast, so that a handler opening the same document gets this window.
  const QVDoc window = doc->window = NewWindow(doc, std::move(title), visible);
  {
    // The document's scripts and its open action choose the first page that counts as opened.
    const ScopedValue hold(window->view.holdsPageActions, true);
    Broadcast<Notification::kDocViewDidOpen>(window, kNoError);
    AnnounceFront();
    // A handler of the broadcasts above may already have closed the window.
    if (IsOpen(window)) PerformOpenAction(window);
  }
  RunPageActions(&window->view);
  return window;
}

QVDoc OpenFileInWindow(const std::filesystem::path& path, QSFileSys fileSys) {
  const PDDoc doc = FindDocument(path);
  if (!doc) return OpenWindow(OpenDocument(path, PasswordPrompt::kWhenNeeded, fileSys));
  // OpenWindow uses up a reference only when it makes a window, so one is acquired just for that
  // case.
  if (!doc->window) HostDocument_AcquireDocument(doc);
  return OpenWindow(doc);
}

bool OpenFileOrTell(const std::filesystem::path& path, QSFileSys fileSys) {
  return DoOrTell([&] { OpenFileInWindow(path, fileSys); });
}

void BringToFront(QVDoc window) {
  Live(window).frame.visible = true;
  // Erased first so that the window is listed once: bringing A forward turns [A, B, C] into [B, C,
  // A].
  std::erase(s_stack, window);
  s_stack.push_back(window);
  AnnounceFront();
}

void CloseWindow(QVDoc window) {
  // A window already being asked about or closing is left to the call that began it.
  if (Live(window).state != State::kOpen) return;
  window->state = State::kAskedToClose;
  PluginsAgreeToClose(window);
  Close(window);
}

bool OfferToSaveEdited(QVDoc spared) {
  for (const QVDoc window : std::vector(s_windows)) {
    if (!IsOpen(window) || window == spared || !CosDocOf(window->doc).dirty()) continue;
    // While the question is up, HostApplication_CloseDoc and CloseWindow turn this window away;
    // the old state returns afterwards.
    const ScopedValue asking(window->state, State::kAskedToClose);
    if (!OfferToSave(window)) return false;
  }
  return true;
}

void CloseAllWindows() {
  const std::vector<QVDoc> windows = s_windows;
  for (auto window = windows.rbegin(); window != windows.rend(); ++window) CloseWindow(*window);
  // What closing scripts have opened gets no request, or two documents could take turns for ever.
  while (!s_windows.empty()) Close(s_windows.back());
  CloseRemainingDocuments();
}

const std::vector<QVDoc>& Windows() { return s_windows; }

QVDoc ActiveWindow() {
  // A pushed window wins even when hidden. If the last one pushed has closed, the stack decides,
  // not an earlier push.
  if (!s_pushed.empty() && s_pushed.back()) return s_pushed.back();
  return s_stack.empty() ? nullptr : s_stack.back();
}

_t_QVDoc& Live(QVDoc window) {
  Require(window != nullptr, "A window is required.");
  // Windows that are asked to close or closing still pass; only kClosed is refused.
  if (!IsOpen(window)) Raise(kErrorDocumentClosed, "The window has been closed.");
  return *window;
}

std::string TitleOf(QVDoc window) {
  if (!Live(window).title.empty()) return window->title;
  // Without a title of its own, a window on /tmp/a.pdf is called a.pdf.
  const std::filesystem::path path = FilePathOf(window->doc);
  return path.empty() ? "Untitled" : path.filename().string();
}

QVDoc HostApplication_OpenDocWindow(PDDoc doc, QSConstText title) {
  return OpenWindow(doc, Utf8Of(title));
}

QVDoc HostApplication_OpenDocWithParams(PDDoc doc, QSConstText title,
                                        const QVDocOpenParams* params) {
  Require(Deref(params).size == sizeof *params, "The open record has the wrong size.");
  return OpenWindow(doc, Utf8Of(title), params->visible);
}

QVDoc HostApplication_OpenDocument(QSPathName path, QSFileSys fileSys) {
  return OpenFileInWindow(PathOf(path), fileSys);
}

bool HostApplication_CloseDoc(QVDoc window, bool noSave) {
  if (Live(window).state != State::kOpen) return false;
  {
    // The block ends before Close, since restoring the state later would mark the closed window
    // open again.
    const ScopedValue asking(window->state, State::kAskedToClose);
    // The user comes first, since a plug-in that has agreed counts on the window going.
    if (!noSave && CosDocOf(window->doc).dirty() && !OfferToSave(window)) return false;
    if (!PluginsAgreeToClose(window)) return false;
  }
  Close(window);
  return true;
}

// Deref rather than Live, so that a closed window answers true instead of raising.
bool HostApplication_QueryDocState(QVDoc window) { return Deref(window).state != State::kOpen; }

QVDoc HostApplication_GetActiveDoc() { return ActiveWindow(); }

int32_t HostApplication_CountDocs() { return s_windows.size(); }

void HostApplication_EnumDocs(QVDocEnumProc visit, void* clientData) {
  Require(visit != nullptr);
  for (const QVDoc window : std::vector(s_windows)) {
    // A visit may close windows that are still to come in the copy.
    if (IsOpen(window) && !visit(window, clientData)) return;
  }
}

// Null gives null, but a closed window raises.
PDDoc HostApplication_DocGetPDDoc(QVDoc window) { return window ? Live(window).doc : nullptr; }

QVDoc HostApplication_DocFromPDDoc(PDDoc doc) { return doc ? Live(doc).window : nullptr; }

// This viewer lends its windows to no other application.
bool HostApplication_IsDocExternal(QVDoc window) {
  Live(window);
  return false;
}

QVWindow HostApplication_DocGetWindow(QVDoc window) { return &Live(window).frame; }

bool HostApplication_WindowIsVisible(QVWindow frame) {
  return Live(Deref(frame).content).frame.visible;
}

void HostApplication_WindowBringToFront(QVWindow frame) { BringToFront(Deref(frame).content); }

void HostShell_SetDocCloseRequestProc(QVDocCloseRequestProc request) { s_closeRequest = request; }

QVDocCloseRequestProc DocCloseRequestProc() { return s_closeRequest; }

// Live refuses null, so a null in s_pushed always means a window closed since.
void HostShell_PushActiveDoc(QVDoc window) { s_pushed.push_back(&Live(window)); }

void HostShell_PopActiveDoc() {
  Require(!s_pushed.empty(), "No window was made active.");
  s_pushed.pop_back();
}

// True only during the kDocViewWillClose broadcast.
bool HostShell_DocWindowQuery(QVDoc window) { return Live(window).state == State::kClosing; }

// This viewer shows a collection as the plain document that it also is, never its members.
bool HostShell_IsDocInCollection(QVDoc window) {
  Live(window);
  return false;
}

}  // namespace host
