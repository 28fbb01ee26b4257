// Events, on whose behalf scripts run, and the privileges that follow from them.
//
// Native code reads an event's type, name and target from its cabinet and record, never from
// properties, which scripts can shadow.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "tezra/script.h"

// The private data that holds an event's cabinet, and the keys in that.
inline constexpr char kEventKey[] = "Event";
inline constexpr char kEventTypeKey[] = "qsType";
inline constexpr char kEventNameKey[] = "qsName";
inline constexpr char kEventReturnCodeKey[] = "bRetCode";
using TZEventCab = QSCabinet;

struct EventKind {
  const char* type;
  const char* name;  // In a list, null matches any name.
};
inline constexpr EventKind kAppInit{"App", "Init"};
inline constexpr EventKind kBatchExec{"Batch", "Exec"};
inline constexpr EventKind kConsoleExec{"Console", "Exec"};
inline constexpr EventKind kDocOpen{"Doc", "Open"};
inline constexpr EventKind kInternalExec{"Internal", "Exec"};
inline constexpr EventKind kMenuExec{"Menu", "Exec"};

// Sets up the class "Event" and the global `event` of a context.
void QTZEventInit(TZContext context);

// A temporary event without a type or name.
TZObject TZEventNew(TZContext context, TZObject arguments);
// A temporary event of that kind.
TZObject NewEvent(TZContext context, EventKind kind);
// A temporary event with the type, name and target of a host action, if there is one.
TZObject TZEventNewFromQVActionContext(PDDoc doc, TZContext context, void* reserved,
                                       const QVActionContext* action);

// What the construct procedure of class "Bookmark" is given.
struct TZBookmarkData {
  PDDoc doc;
  CosObj bookmark;
};

// Null for null and for an object that is no event.
TZEventCab TZEventGetCab(TZObject event);
TZEventPair TZEventGetKind(TZObject event);
void TZEventSetKind(TZObject event, TZEventPair kind);
void TZEventSetKind(TZObject event, EventKind kind);
bool TZEventIs(TZObject event, EventKind kind);

QSBool TZEventSetTarget(TZObject event, TZObject target);
// The target that native code set.
TZObject TZEventGetTarget(TZObject event, QSBool temporary);

// The top of the stack is what scripts see as `event`. Both answer the event.
TZObject TZEventStackPush(TZObject event);
TZObject TZEventStackPop();
TZObject TZEventStackGetTop();

// Keeps an event on the stack for a scope; null pushes nothing.
class [[nodiscard]] PushedEvent {
 public:
  explicit PushedEvent(TZObject event) : event_(TZEventStackPush(event)) {}
  PushedEvent(const PushedEvent&) = delete;
  PushedEvent& operator=(const PushedEvent&) = delete;
  ~PushedEvent() {
    if (event_) TZEventStackPop();
  }

 private:
  TZObject event_;
};

// A constant list of allowed events, whose atoms are looked up on first use.
class EventList {
 public:
  EventList(std::initializer_list<EventKind> kinds) : kinds_(kinds) {}
  explicit EventList(std::span<const EventKind> kinds) : kinds_(kinds.begin(), kinds.end()) {}
  operator const TZEventPair*() const;

 private:
  std::vector<EventKind> kinds_;
  mutable std::vector<TZEventPair> pairs_;
};
extern const EventList kBatchOrConsole;
extern const EventList kInitOrConsole;
// The events that the user or an installed script stands behind.
extern const EventList kBatchConsoleOrInit;

// Whether a restricted operation may run now: in a privileged frame, under one of the listed events
// or for a trusted document. With no event on the stack, or no list, everything may. Implicitly
// called code gets nothing from a list of only the events of kBatchConsoleOrInit.
QSBool TZIsOperationAllowed(TZContext context, const TZEventPair* allowed, QSBool unused = 0);

// Whether start-up code is running.
bool isTrustedContext(TZContext context);

// Whether a script run now would be the user's own or installed code, rather than a document's.
bool TZIsUserEventOnTop();

// The preference that makes menu items privileged.
bool IsMenuPrivilegeEnabled();
