// Keeps the page that a window shows.
#include <algorithm>
#include <set>

#include "core/error.h"
#include "pdf/destinations.h"
#include "pdf/document.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/owned.h"
#include "viewer/actions.h"
#include "viewer/window.h"

namespace host {

_t_QVPageView& Live(QVPageView view) { return Live(Deref(view).window).view; }

int32_t CurrentPage(QVPageView view) {
  const int32_t count = HostDocument_GetPageCount(Live(view).window->doc);
  return std::clamp(view->page, 0, std::max(count - 1, 0));
}

namespace {

// Pages further back than this are forgotten.
constexpr size_t kHistoryLength = 100;

void Remember(std::vector<int32_t>& history, int32_t page) {
  if (!history.empty() && history.back() == page) return;
  if (history.size() == kHistoryLength) history.erase(history.begin());
  history.push_back(page);
}

// Turns to the last page of one history, and remembers the present one in the other.
void Revisit(QVPageView view, std::vector<int32_t>& from, std::vector<int32_t>& to) {
  const int32_t count = HostDocument_GetPageCount(Live(view).window->doc);
  while (!from.empty() && from.back() >= count) from.pop_back();
  if (from.empty()) return;
  Remember(to, CurrentPage(view));
  view->page = from.back();
  from.pop_back();
  RunPageActions(view);
}

}  // namespace

void GoToPage(QVPageView view, int32_t number) {
  PageAt(Live(view).window->doc, number);
  if (number != CurrentPage(view)) {
    Remember(view->backward, CurrentPage(view));
    view->forward.clear();
  }
  view->page = number;
  RunPageActions(view);
}

void RunPageActions(QVPageView view) {
  if (view->holdsPageActions) return;
  const ScopedValue hold(view->holdsPageActions, true);

  // An action may turn the page again, but pages that lead to each other get one turn each.
  const QVDoc window = view->window;
  std::set<PDPage> entered;
  while (IsOpen(window) && !PagesOf(window->doc).empty()) {
    const PDPage page = PageAt(window->doc, CurrentPage(view));
    if (page == view->enteredPage || entered.contains(page)) return;
    if (const PDPage left = std::exchange(view->enteredPage, nullptr)) {
      PerformPageAction(window, left, PageEvent::kClose);
    } else {
      entered.insert(view->enteredPage = page);
      PerformPageAction(window, page, PageEvent::kOpen);
    }
  }
}

QVPageView HostApplication_DocGetPageView(QVDoc window) { return &Live(window).view; }

int32_t HostApplication_PageViewGetPageNumber(QVPageView view) { return CurrentPage(view); }

void HostApplication_PageViewGoTo(QVPageView view, int32_t number) { GoToPage(view, number); }

void HostApplication_PageViewGoBack(QVPageView view) {
  Revisit(view, Live(view).backward, view->forward);
}

void HostApplication_PageViewGoForward(QVPageView view) {
  Revisit(view, Live(view).forward, view->backward);
}

}  // namespace host
