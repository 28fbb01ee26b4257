// The bar above a document that tells why some of it does not work, and offers what can be done.
#pragma once

#include <string>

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

// The bar of an open window, or null when it shows none.
const MessageBar* MessageBarOf(QVDoc window);

// Whether a registered command names the tool bar for its message bar.
bool IsMessageBarToolBar(QVToolBar toolBar);

}  // namespace host
