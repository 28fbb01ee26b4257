// Keeps the handlers of action types and performs chains of actions.
#include "viewer/actions.h"

#include "core/atom.h"
#include "core/report.h"
#include "pdf/destinations.h"
#include "pdf/walk.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "viewer/window.h"

// Runs chains of actions by looking up each action's subtype in one table of handlers, which
// starts with GoTo and grows by registration. The opening of a document and the opening or closing
// of a page come in through PerformTrigger, which builds the context; a direct call brings its
// own. All of them end in PerformChain, which follows /Next and calls the handlers one by one.
struct _t_QVActionHandler {
  QVActionHandlerProcs procs;
  void* clientData;
  std::string displayName;
};

namespace host {
namespace {

void GoToDestination(QVDoc window, const QPDFObjectHandle& destination) {
  const int32_t page = PageOfDestination(Live(window).doc, destination);
  // A destination that leads to no page gives a negative number and leaves the view where it is.
  if (page >= 0) GoToPage(&window->view, page);
}

void PerformGoTo(void*, const PDAction* action, QVDoc window, const QVActionContext*) {
  GoToDestination(window, ValueAt(ObjectOf(Deref(action)), "/D"));
}

// By subtype, as text: a document must not be able to use up the atoms with subtypes of its own.
std::map<std::string, _t_QVActionHandler, std::less<>> s_handlers = {
    {"GoTo", {.procs = {.perform = PerformGoTo}, .displayName = "Go to a page"}},
};

// The pointer stays valid as other handlers are added, since a std::map does not move its entries.
QVActionHandler FindHandler(std::string_view subtype) {
  const auto found = s_handlers.find(subtype);
  return found != s_handlers.end() ? &found->second : nullptr;
}

void PerformChain(QVDoc window, const QPDFObjectHandle& first, const QVActionContext* context) {
  const CallUnderWay call(CallUnderWay::Into::kPlugin);
  for (const QPDFObjectHandle& object : Reachable(first, "/Next")) {
    // Asked before every action, because the handler before may have closed the window.
    if (!IsOpen(window)) return;
    QPDFObjectHandle subtype = ValueAt(object, "/S");
    // Names come with their slash: "/GoTo" is looked up as "GoTo". An unknown subtype is skipped
    // and the chain goes on.
    const auto handler = subtype.isName() ? FindHandler(subtype.getName().substr(1)) : nullptr;
    if (!handler || !handler->procs.perform) continue;
    // A local handle, so the pointer that the handler gets is good only during its call.
    const PDAction action = HandleOf(CosDocOf(window->doc), object);
    TryAndReport([&] { handler->procs.perform(handler->clientData, &action, window, context); });
  }
}

void PerformTrigger(QVDoc window, const QPDFObjectHandle& owner, QPDFObjectHandle action,
                    std::string_view type, std::string_view name) {
  if (!action.isDictionary()) return;
  const QVActionContext context{
      .object = HandleOf(CosDocOf(window->doc), owner), .type = AtomOf(type), .name = AtomOf(name)};
  PerformChain(window, action, &context);
}

}  // namespace

void PerformOpenAction(QVDoc window) {
  QPDFObjectHandle catalog = CatalogOf(Live(window).doc);
  QPDFObjectHandle action = catalog.getKey("/OpenAction");
  // The entry may be a destination itself instead of an action dictionary; then no handler is
  // involved.
  if (!action.isDictionary()) return GoToDestination(window, action);
  PerformTrigger(window, catalog, action, "Doc", "Open");
}

void PerformPageAction(QVDoc window, PDPage page, PageEvent event) {
  if (HostDocument_GetPageNumber(page) < 0) return;
  const bool opens = event == PageEvent::kOpen;
  const QPDFObjectHandle owner = DictionaryOf(page);
  PerformTrigger(window, owner, ValueAt(ValueAt(owner, "/AA"), opens ? "/O" : "/C"), "Page",
                 opens ? "Open" : "Close");
}

void HostApplication_RegisterActionHandler(const QVActionHandlerProcs* procs, void* clientData,
                                           const char* subtype, const char* displayName) {
  // Checked before the record is copied, so one with another layout is refused.
  Require(Deref(procs).size == sizeof *procs, "The handler record has the wrong size.");
  // The record and the name are copied, but clientData stays the caller's pointer. A subtype
  // already present, GoTo included, is overwritten in place, so handles given out earlier show the
  // new handler.
  s_handlers[&Deref(subtype)] = {*procs, clientData, &Deref(displayName)};
}

QVActionHandler HostApplication_GetActionHandler(QSAtom subtype) {
  return FindHandler(TextOf(subtype));
}

const QVActionHandlerProcs* HostApplication_GetActionHandlerProcs(QVActionHandler handler) {
  return &Deref(handler).procs;
}

void HostApplication_PerformActionWithContext(QVDoc window, PDAction action,
                                              const QVActionContext* context) {
  Require(DocumentOf(action) == &CosDocOf(Live(window).doc), "The action is another document's.");
  PerformChain(window, ObjectOf(action), context);
}

}  // namespace host
