// Keeps the page that a window shows.
#include <algorithm>
#include <set>

#include "core/error.h"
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

void GoToPage(QVPageView view, int32_t number) {
  PageAt(Live(view).window->doc, number);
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

}  // namespace host
