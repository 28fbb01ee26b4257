// Commands by name, the handlers that do their work, and the cabinets that they keep.
#include <algorithm>
#include <map>
#include <memory>

#include "core/atom.h"
#include "core/cabinet.h"
#include "core/error.h"
#include "gtk/gui.h"
#include "tezra/host/application.h"
#include "tezra/host/data.h"
#include "viewer/menus.h"

// Keeps two process-wide registries: the handlers by command name, and the commands that can be
// found by name. A handler has to be registered before a command of its name can be made, and a
// new command stays out of the list until it is registered in a separate step. Each command owns
// its cabinets, while its document is a plain pointer that others set.
struct _t_QVCommand {
  QSAtom name;
  PDDoc doc = nullptr;
  std::map<std::string, std::unique_ptr<_t_QSCabinet>, std::less<>> cabinets;
  bool registered = false;
};

namespace host {
namespace {

std::map<QSAtom, QVCommandHandlerRec>& Handlers() {
  // Made on first use and deliberately not destroyed, so the registry can still be reached while
  // other static objects are being torn down.
  static auto& handlers = *new std::map<QSAtom, QVCommandHandlerRec>;
  return handlers;
}

std::vector<QVCommand>& Registered() {
  static auto& commands = *new std::vector<QVCommand>;
  return commands;
}

}  // namespace

const std::vector<QVCommand>& RegisteredCommands() { return Registered(); }

void SetCommandDocument(QVCommand command, PDDoc doc) { Deref(command).doc = doc; }

const QVCommandHandlerRec& HandlerOf(QVCommand command) {
  // at() throws for a name without a handler. A command from HostApplication_NewCommand has one,
  // because handlers are not removed again.
  return Handlers().at(Deref(command).name);
}

void HostApplication_RegisterCommandHandler(QSAtom name, const QVCommandHandlerRec* handler) {
  Require(Deref(handler).size == sizeof *handler, "The handler has the wrong size.");
  Require(!Handlers().contains(name), "The commands of that name have a handler already.");
  // A handler whose init answers false is dropped without an error. It is not in the map while
  // init runs, so init cannot yet make commands of this name.
  if (handler->init && !handler->init()) return;
  // The record is copied in before registerCommands is called, since that callback may make
  // commands, which needs the handler to be found.
  Handlers().emplace(name, *handler);
  if (handler->registerCommands) handler->registerCommands(name);
}

const QVCommandHandlerRec* HostApplication_GetCommandHandler(QSAtom name) {
  const auto found = Handlers().find(name);
  // The pointer leads into the map and stays good as further handlers are added, since map nodes
  // do not move.
  return found != Handlers().end() ? &found->second : nullptr;
}

QVCommand HostApplication_NewCommand(QSAtom name) {
  const auto handler = Handlers().find(name);
  if (handler == Handlers().end()) Raise(kErrorBadParameter, "No handler makes such commands.");
  const QVCommand command = NewRecord(_t_QVCommand{.name = name});
  // The handler sees the command before the caller does, and before it is registered.
  if (handler->second.created) handler->second.created(command);
  return command;
}

void HostApplication_RegisterCommand(QVCommand command) {
  // Two separate cases: the same command given twice, and another command that already holds the
  // name. Together they keep names unique in the list.
  Require(!Deref(command).registered, "The command is registered already.");
  Require(!HostApplication_FindCommand(command->name), "A command of that name is registered.");
  command->registered = true;
  Registered().push_back(command);
}

QVCommand HostApplication_FindCommand(QSAtom name) {
  const auto& commands = Registered();
  const auto found = std::ranges::find(commands, name, &_t_QVCommand::name);
  return found != commands.end() ? *found : nullptr;
}

QSAtom HostApplication_GetCommandName(QVCommand command) { return Deref(command).name; }

PDDoc HostApplication_GetCommandDocument(QVCommand command) { return Deref(command).doc; }

// Only a display shows a window to set a command up in.
QVDoc HostApplication_GetCommandWindow(QVCommand command) {
  return GuiEnabled() ? HostApplication_DocFromPDDoc(Deref(command).doc) : nullptr;
}

// The host takes a command's parameters from its command line; it has no dialog that asks for them.
bool HostApplication_CommandQuery(QVCommand command) {
  Deref(command);
  return false;
}

QSCabinet HostApplication_GetCommandCabinet(QVCommand command, const char* key, bool create) {
  auto& cabinets = Deref(command).cabinets;
  const auto found = cabinets.find(RequireText(key));
  if (found != cabinets.end()) return found->second.get();
  // The command keeps ownership of what is returned. The pointer holds until the cabinet under
  // that key is replaced or removed.
  return create ? cabinets.emplace(key, std::make_unique<_t_QSCabinet>()).first->second.get()
                : nullptr;
}

void HostApplication_SetCommandCabinet(QVCommand command, const char* key, QSCabinet cabinet) {
  auto& cabinets = Deref(command).cabinets;
  if (!cabinet) {
    cabinets.erase(std::string(RequireText(key)));
    return;
  }
  // Stores a copy, so the caller's cabinet remains its own. The copy is made before the old
  // cabinet is destroyed, so passing the one already stored under this key works.
  cabinets.insert_or_assign(RequireText(key), std::make_unique<_t_QSCabinet>(*cabinet));
}

}  // namespace host
