// The bar above a document that tells why some of it does not work, and offers what can be done.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tezra/host/menus.h"
#include "tezra/types.h"

namespace host {

// What a command has asked the bar to show.
struct MessageBar {
  QVCommand command = nullptr;
  std::string description;
  std::string instructions;
  QVToolBar toolBar = nullptr;  // Its buttons, or null.
};

// What a person can do on a bar: press a button, or pick an item of a button's menu.
struct MessageBarChoice {
  std::string label;
  QVToolButton button = nullptr;  // The button, or the one whose menu holds the item.
  QVMenuItem item = nullptr;      // Null for the button itself.
};

// The bar's visible buttons in order; a button with a menu offers the items of the menu as it
// fills itself now, and not itself.
std::vector<MessageBarChoice> ChoicesOf(const MessageBar& bar);

void Choose(const MessageBarChoice& choice);

// The bar of an open window, or null when it shows none.
const MessageBar* MessageBarOf(QVDoc window);

// Whether a registered command names the tool bar for its message bar.
bool IsMessageBarToolBar(QVToolBar toolBar);

}  // namespace host
