// Listening to the host's notifications, with the handler's type checked against the selector.
#pragma once

#include "foundation/extension.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"

inline constexpr int32_t kEarlyPriority = 10000;
inline constexpr int32_t kLatePriority = -10000;

template <Notification Selector>
void RegisterNotification(NotificationProc<Selector> handler, void* clientData = nullptr) {
  HostApplication_RegisterNotification(Selector, gExtensionID,
                                       reinterpret_cast<QSCallback>(handler), clientData);
}

template <Notification Selector>
void RegisterNotificationWithPriority(NotificationProc<Selector> handler, int32_t priority) {
  HostShell_RegisterNotificationWithPriority(
      Selector, gExtensionID, reinterpret_cast<QSCallback>(handler), nullptr, priority);
}

template <Notification Selector>
void UnregisterNotification(NotificationProc<Selector> handler, void* clientData = nullptr) {
  HostApplication_UnregisterNotification(Selector, gExtensionID,
                                         reinterpret_cast<QSCallback>(handler), clientData);
}
