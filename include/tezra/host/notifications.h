// The events that the host announces to plug-ins, and the calls that it makes when idle.
#pragma once

#include "tezra/errors.h"
#include "tezra/types.h"

using PDOCContext = struct _t_PDOCContext*;
using PDOCG = struct _t_PDOCG*;
using QVWindow = struct _t_QVWindow*;

enum class OCGChange : uint8_t { kCreated, kProperties, kReplaced, kDestroyed };

// Each row has the name, the selector and the parameters of a handler.
// clang-format off
#define TEZRA_NOTIFICATIONS(ROW) \
  ROW(kAppInitialized, 0, (void* clientData)) \
  ROW(kAppDidInitialize, 115, (void* clientData)) \
  ROW(kAppWillQuit, 1, (void* clientData)) \
  ROW(kSuitesWillUnload, 116, (void* clientData)) \
  ROW(kFrontDocDidChange, 2, (QVDoc windowOrNull, void* clientData)) \
  ROW(kDocViewDidOpen, 4, (QVDoc window, QSErrorCode error, void* clientData)) \
  ROW(kDocViewWillClose, 7, (QVDoc window, void* clientData)) \
  ROW(kDocViewDidClose, 8, (QVDoc window, void* clientData)) \
  ROW(kDocViewFrameDidChange, 121, (QVDoc window, QVWindow from, QVWindow to, void* clientData)) \
  ROW(kDocDidOpen, 89, (PDDoc doc, void* clientData)) \
  ROW(kDocWantsScripts, 99, (PDDoc doc, bool load, void* clientData)) \
  ROW(kDocWillSave, 32, (PDDoc doc, void* clientData)) \
  ROW(kDocWillSaveEx, 56, (PDDoc doc, void* clientData)) \
  ROW(kDocDidSave, 33, (PDDoc doc, QSErrorCode error, void* clientData)) \
  ROW(kDocWillPrint, 112, (PDDoc doc, void* clientData)) \
  ROW(kDocDidPrint, 27, (PDDoc doc, QSErrorCode error, void* clientData)) \
  ROW(kDocWillClose, 59, (PDDoc doc, void* clientData)) \
  ROW(kDocDidClose, 77, (PDDoc doc, void* clientData)) \
  ROW(kDocDidDeletePages, 22, \
      (PDDoc doc, int32_t first, int32_t last, QSErrorCode error, void* clientData)) \
  ROW(kDocDidInsertPages, 20, \
      (PDDoc doc, int32_t first, int32_t last, QSErrorCode error, void* clientData)) \
  ROW(kDocDidReplacePages, 23, \
      (PDDoc doc, int32_t first, int32_t last, QSErrorCode error, void* clientData)) \
  ROW(kDocDidMovePages, 25, (PDDoc doc, int32_t from, int32_t to, void* clientData)) \
  ROW(kPageContentsDidChange, 50, (PDPage page, void* clientData)) \
  ROW(kPageWillRemoveAnnot, 37, (PDPage page, int32_t index, void* clientData)) \
  ROW(kOCContextDidChange, 108, \
      (PDOCContext context, bool flag, const PDOCG* groupsUpToNull, int32_t kind, \
       void* clientData)) \
  ROW(kOCGWillChange, 109, (PDDoc doc, OCGChange change, PDOCG group, void* clientData))
// clang-format on

enum class Notification : int32_t {
#define TEZRA_ROW(name, selector, parameters) name = selector,
  TEZRA_NOTIFICATIONS(TEZRA_ROW)
#undef TEZRA_ROW
};

template <Notification>
struct NotificationTraits;

#define TEZRA_ROW(name, selector, parameters)     \
  template <>                                     \
  struct NotificationTraits<Notification::name> { \
    using Proc = void(*) parameters;              \
  };
TEZRA_NOTIFICATIONS(TEZRA_ROW)
#undef TEZRA_ROW
#undef TEZRA_NOTIFICATIONS

template <Notification Selector>
using NotificationProc = typename NotificationTraits<Selector>::Proc;

inline constexpr uint32_t kTicksPerSecond = 60;

using IdleProc = void (*)(void* clientData);
