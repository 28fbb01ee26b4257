// Keeps the handlers of each notification.
#include "viewer/notifications.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/report.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"

namespace host {
namespace {

struct Handler {
  QSExtension owner;
  QSCallback procedure;
  void* clientData;
  int32_t priority = 0;

  bool operator==(const Handler& other) const {
    return owner == other.owner && procedure == other.procedure && clientData == other.clientData;
  }
};

// Each list is in calling order.
std::map<Notification, std::vector<Handler>> s_handlers;

bool IsRegistered(Notification selector, const Handler& handler) {
  return std::ranges::count(s_handlers[selector], handler) > 0;
}

}  // namespace

bool ForEachHandler(Notification selector, const std::function<void(QSCallback, void*)>& call) {
  const std::vector<Handler> atStart = s_handlers[selector];
  bool succeeded = true;
  for (const Handler& handler : atStart) {
    if (!IsRegistered(selector, handler)) continue;
    succeeded &= TryAndReport([&] { call(handler.procedure, handler.clientData); });
  }
  return succeeded;
}

void HostShell_RegisterNotificationWithPriority(Notification selector, QSExtension owner,
                                                QSCallback procedure, void* clientData,
                                                int32_t priority) {
  Require(procedure != nullptr);
  const Handler handler{owner, procedure, clientData, priority};
  if (IsRegistered(selector, handler)) return;
  auto& handlers = s_handlers[selector];
  handlers.insert(std::ranges::upper_bound(handlers, priority, std::greater(), &Handler::priority),
                  handler);
}

void HostApplication_RegisterNotification(Notification selector, QSExtension owner,
                                          QSCallback procedure, void* clientData) {
  HostShell_RegisterNotificationWithPriority(selector, owner, procedure, clientData, 0);
}

void HostApplication_UnregisterNotification(Notification selector, QSExtension owner,
                                            QSCallback procedure, void* clientData) {
  std::erase(s_handlers[selector], Handler{owner, procedure, clientData});
}

}  // namespace host
