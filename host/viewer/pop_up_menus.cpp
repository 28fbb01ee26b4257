// Pop-up menus over a page view. Without a display the menu is written to standard error and the
// next answer is the title of the item chosen; with none, nothing is chosen.
#include <string>

#include "core/error.h"
#include "core/report.h"
#include "tezra/host/application.h"
#include "viewer/answers.h"
#include "viewer/menus.h"
#include "viewer/window.h"

namespace host {
namespace {

bool IsMarked(QVMenuItem item) {
  const auto& [marked, clientData] = item->marked;
  return marked && marked(clientData) != 0;
}

// "a, -, Sub [b, c [x]]": a separator is "-", a checked item has "[x]", a disabled one "(off)".
std::string Describe(QVMenu menu) {
  std::string text;
  for (const QVMenuItem item : menu->items) {
    if (!text.empty()) text += ", ";
    text += item->title;
    if (IsMarked(item)) text += " [x]";
    if (!IsEnabled(item)) text += " (off)";
    if (item->submenu) text += " [" + Describe(item->submenu) + "]";
  }
  return text;
}

QVMenuItem FindChoice(QVMenu menu, const std::string& title) {
  for (const QVMenuItem item : menu->items) {
    if (item->submenu) {
      if (const QVMenuItem found = FindChoice(item->submenu, title)) return found;
    } else if (item->title == title && IsEnabled(item)) {
      return item;
    }
  }
  return nullptr;
}

}  // namespace

void HostApplication_GetMousePosition(QVPageView view, int32_t* x, int32_t* y) {
  const _t_QVPageView& live = Live(view);
  Deref(x) = live.pointerX;
  Deref(y) = live.pointerY;
}

void HostApplication_ShowPopUpMenu(QVPageView view, QVMenu menu, int32_t, int32_t, int32_t,
                                   int32_t) {
  Live(view);
  const auto answer = TakeAnswer();
  const QVMenuItem chosen = answer ? FindChoice(&Deref(menu), *answer) : nullptr;
  Report("Pop-up menu: " + Describe(menu) + " -> " + (chosen ? chosen->title : "(none)"));
  if (chosen) HostApplication_ExecuteMenuItem(chosen);
}

}  // namespace host
