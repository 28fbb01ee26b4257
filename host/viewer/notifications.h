// Announcing events to plug-ins.
#pragma once

#include <functional>

#include "tezra/host/kernel.h"
#include "tezra/host/notifications.h"

namespace host {

// The untyped half of Broadcast.
bool ForEachHandler(Notification selector,
                    const std::function<void(QSCallback handler, void* clientData)>& call);

// Calls the handlers by falling priority, then in the order of registration. One that is registered
// meanwhile is not called, nor is one that is unregistered; one that fails stops no other.
// False when one failed; it has been reported.
template <Notification Selector, class... Arguments>
bool Broadcast(Arguments... arguments) {
  return ForEachHandler(Selector, [&](QSCallback handler, void* clientData) {
    reinterpret_cast<NotificationProc<Selector>>(handler)(arguments..., clientData);
  });
}

}  // namespace host
