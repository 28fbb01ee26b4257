// The members of `console`.
#include "objects/app/console.h"

#include "foundation/unix/platform.h"
#include "runtime/members.h"
#include "runtime/upcalls.h"

namespace {

void Show(Call&) { miDisplayJSConsole(); }

void Hide(Call&) { miCloseJSConsole(); }

void Clear(Call&) { miClearJSConsole(); }

bool PrintLine(Call& call) {
  std::u16string message;
  call.Parse(Required("cMessage", message));
  // Adds the line end itself, so an empty message prints a blank line and a message that already
  // ends in a newline is followed by one.
  miPrintToJSConsole(CQSText(message + u'\n').get());
  return true;
}

// The first three ignore whatever arguments they are given; only println parses any.
constexpr Member kConsoleMembers[] = {
    Method<Show>("show"),
    Method<Hide>("hide"),
    Method<Clear>("clear"),
    Method<PrintLine>("println"),
};

}  // namespace

void QTZConsoleInit(TZContext context) {
  AddGlobalObject(context, "console", "Console", kConsoleMembers);
}
