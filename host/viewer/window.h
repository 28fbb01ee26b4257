// Document windows and their page views, as the host's own code uses them.
//
// As with documents, the records behind the handles are never freed.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tezra/numbers.h"

#include "tezra/host/notifications.h"
#include "tezra/host/settings.h"
#include "tezra/host/windows.h"

struct _t_QVWindow {
  QVDoc content;
  bool visible;
};

// What was drawn on a page view, in the order drawn.
struct PageViewMark {
  enum class Kind { kOutline, kHandles };
  Kind kind;
  QVRect rect;
  PDColorValueRec color;
  int32_t lineWidth = 0;  // Of an outline.
  std::vector<QSFixed> dashes;
  bool border = false;  // Of handles.
  bool thin = false;
};

struct _t_QVPageView {
  QVDoc window;
  PDColorValueRec color{PDColorSpace::kGray, {}};
  std::vector<PageViewMark> marks;
  int32_t page = 0;              // Use CurrentPage.
  PDPage enteredPage = nullptr;  // The page whose open action was the last to run.
  bool holdsPageActions = false;
  // The pages left, most recent last, and those to come back to after going back.
  std::vector<int32_t> backward;
  std::vector<int32_t> forward;
  std::optional<int32_t> layoutMode;  // Until set, the document's choice.
  QSFixed zoom = kFixedOne;
  int32_t zoomType = 0;
  // The size in pixels of the place that shows the page, which a zoom type that fits the page
  // fits it to: the main window's once it has shown the view, and until then (always without a
  // screen) about the main window's at its usual size.
  double placeWidth = 640;
  double placeHeight = 800;
  bool wireframe = false;
  QSFixedPoint scrollPoint{};
  int32_t operations = 0;  // Begun and not yet ended.
  // Where the pointer is over the view, in its device space. Without a display it stays at the
  // top left corner of the page.
  int32_t pointerX = 0;
  int32_t pointerY = 0;
};

struct _t_QVDoc {
  enum class State { kOpen, kAskedToClose, kClosing, kClosed };

  State state = State::kOpen;
  PDDoc doc;
  std::string title;  // Use TitleOf.
  _t_QVWindow frame;
  _t_QVPageView view;
  bool statusShown = false;
  std::optional<int32_t> viewMode;            // Until set, the document's choice.
  std::map<AppPreference, int32_t> settings;  // Those that hold over the application's.
  std::map<AppPreference, PDColorValueRec> colors;
  // What is selected, which the window owns, and its type.
  QSAtom selectionType = kNullAtom;
  void* selection = nullptr;
};

namespace host {

// See HostApplication_OpenDocWindow.
QVDoc OpenWindow(PDDoc doc, std::string title = {}, bool visible = true);

// The window of the file at an absolute path, which is opened unless it has one.
QVDoc OpenFileInWindow(const std::filesystem::path& path, QSFileSys fileSys = nullptr);

// The same, as a person opens a file: one that cannot be opened is told on standard error and in
// an alert, and answered false.
bool OpenFileOrTell(const std::filesystem::path& path, QSFileSys fileSys = nullptr);

void BringToFront(QVDoc window);

// Closes a window, and its document unless something else holds it, without saving and whatever
// plug-ins answer.
void CloseWindow(QVDoc window);

// Asks, as closing would, whether to save each edited document but `spared`; false when the user
// would rather keep them open. What the user answers No to stays open, unsaved.
bool OfferToSaveEdited(QVDoc spared);

// Closes every window and then every document, without saving and whatever plug-ins answer.
void CloseAllWindows();
// What a plug-in set to decide whether a window may close, if anything.
QVDocCloseRequestProc DocCloseRequestProc();

// The open windows in the order of their opening.
const std::vector<QVDoc>& Windows();

// The visible window in front, or null.
QVDoc ActiveWindow();

inline bool IsOpen(QVDoc window) { return window && window->state != _t_QVDoc::State::kClosed; }

// Both raise for null and for a closed window.
_t_QVDoc& Live(QVDoc window);
_t_QVPageView& Live(QVPageView view);

std::string TitleOf(QVDoc window);

// Destroys what the window has selected, if anything.
void ClearSelection(QVDoc window);

// Always one of the document's pages, however many were deleted; 0 when it has none.
int32_t CurrentPage(QVPageView view);

// Keeps the size in pixels of the place that shows the view's page; under a zoom type that fits
// the page, the zoom then fits the current page to it.
void FitToPlace(QVPageView view, double placeWidth, double placeHeight);

// Zooms in or out by that factor, within the zooms that a view takes, and no longer fits the page.
void ZoomBy(QVPageView view, double factor);

// See HostApplication_PageViewGoTo.
void GoToPage(QVPageView view, int32_t number);

// Performs the close action of the page that was left and the open action of the current one, if
// they differ.
void RunPageActions(QVPageView view);

}  // namespace host
