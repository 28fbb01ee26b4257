// Context records: their life, flags, temporary scopes and reporter lists.
#include <algorithm>
#include <ranges>

#include "foundation/host_error.h"
#include "runtime/clients.h"
#include "runtime/context.h"
#include "runtime/engine/engine.h"
#include "runtime/engine/records.h"
#include "runtime/object.h"
#include "runtime/script.h"
#include "runtime/upcalls.h"
#include "runtime/value.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

using namespace engine;

namespace {

// Keeps the live contexts in a list and hands out the address of a node as the TZContext, so a
// context is live as long as its address is found there. Making the first context starts the
// engine, and destroying the last one stops it. A context holds a stack of temporaries, which
// scope entries divide and which is released newest first, and a sorted list of error reporters.
// The private context is the first choice when a caller's own context is gone.
std::list<_s_TZContextRec> s_contexts;
bool s_GCEnabled = true;
bool s_sharingUnfrozen = false;

// Compares addresses without following them, so null or a pointer to a destroyed context simply
// gives false.
bool Exists(TZContext context) {
  return std::ranges::any_of(s_contexts, [&](const auto& other) { return &other == context; });
}

// The entry is off the list by now, so a record that looks for its own finds nothing.
void Release(Temporary entry) {
  switch (entry.kind) {
    case Temporary::Kind::kScope:
    case Temporary::Kind::kRemoved:
      break;
    case Temporary::Kind::kValue:
      static_cast<TZVal>(entry.pointer)->lifetime = _s_TZValRec::Lifetime::kLasting;
      return TZValDestroy(static_cast<TZVal>(entry.pointer));
    case Temporary::Kind::kObject:
      return DropTemporaryReference(static_cast<TZObject>(entry.pointer));
    case Temporary::Kind::kScript:
      return TZScriptDestroy(static_cast<TZScript>(entry.pointer));
    case Temporary::Kind::kExec:
      return TZExecDestroy(static_cast<TZExec>(entry.pointer));
    case Temporary::Kind::kHostBlock:
      return HostUtility_Free(entry.pointer);
  }
}

// The stack must not be empty. The entry is copied and popped before its release, so the release
// may itself change the stack.
Temporary::Kind ReleaseNewest(TZContext context) {
  const Temporary entry = context->temporaries.back();
  context->temporaries.pop_back();
  Release(entry);
  return entry.kind;
}

void ReleaseDownTo(TZContext context, size_t depth) {
  while (context->temporaries.size() > depth) ReleaseNewest(context);
}

// Leaves out the skippable flag, so the same procedure with the same data counts as one reporter,
// however it is flagged.
auto Order(const ErrorProcData& reporter) {
  return std::pair(reinterpret_cast<uintptr_t>(reporter.proc),
                   reinterpret_cast<uintptr_t>(reporter.data));
}

void Equip(TZContext context, TZContextOptions options) {
  const TempScope scope(context);
  // Until setup returns, MayContinue does not call JS_MaybeGC on behalf of this context.
  const ScopedValue gcHeldOff(context->gcAllowed, false);
  const TZObject root = TZObjectCreate(context, kTemporary, "Root", nullptr);
  Sure(root && TZObjectInitAsGlobal(context, root));

  TZSetEnableJSWarningFlag(true);
  if (options.standardObjects) QJSInitContextObjects(context);
  TZClientAddTZObject(context, root, "Root");
  if (options.initClients) {
    TZInitClients(context);
    context->clientsInitialised = true;
  }
  // Other contexts are done once their scripts are loaded. What follows locks the private one. In
  // both cases loadScripts has no effect without standardObjects.
  if (!options.isPrivate) {
    if (options.standardObjects && options.loadScripts) TZLoadScripts(context, nullptr, nullptr);
    return;
  }
  // A document that a folder-level script opens runs its scripts once all is frozen.
  TZLockSharedObjects(context);
  {
    // TZIsSharingUnfrozen gives true while the scripts load and the context is locked down, but no
    // longer when the held scripts run.
    const ScopedValue unfrozen(s_sharingUnfrozen, true);
    if (options.standardObjects && options.loadScripts) TZLoadScripts(context, nullptr, nullptr);
    TZLockDownContext(context);
  }
  TZRunHeldDocumentScripts();
}

}  // namespace

// A context that is null or gone is replaced by the private one, else by the oldest on the list.
// The result is null only when there is neither.
TZContext engine::FindLiveContext(TZContext context) {
  if (Exists(context)) return context;
  return s_tzcPrivate || s_contexts.empty() ? s_tzcPrivate : &s_contexts.front();
}

bool engine::RemoveTemporary(TZContext context, const void* pointer) {
  // The entry is blanked rather than erased, since open scopes remember their depth.
  for (Temporary& entry : LiveContext(context)->temporaries | std::views::reverse) {
    if (entry.pointer != pointer) continue;
    // Only the newest entry with this pointer is blanked; an older one for the same pointer keeps
    // its turn.
    entry = {Temporary::Kind::kRemoved, nullptr};
    return true;
  }
  return false;
}

TZContext TZPeekPrivateContext() { return s_tzcPrivate; }

TZContext TZGetPrivateContext() {
  // Once the terminated flag is set no private context is made any more, so callers must expect
  // null.
  if (s_tzcPrivate || QJSGetTerminatedFlag()) return s_tzcPrivate;
  return QTZCreateTZContext(
      nullptr,
      {.isPrivate = true, .standardObjects = true, .loadScripts = true, .initClients = true});
}

TZContext QTZCreateTZContext(TZContext parent, TZContextOptions options) {
  // Should Equip throw, the owner destroys the half-made context, which also clears s_tzcPrivate
  // if it was set.
  Owned<TZContext, TZContextDestroy> context(TZContextCreateNewRuntime(
      nullptr, ConsoleWriteCallBack, ErrorCallBack, QTZBranchCallback, parent));
  if (!context) return nullptr;
  // Set before Equip, so that scripts and clients that ask for the private context during setup
  // get this one instead of starting another.
  if (options.isPrivate) s_tzcPrivate = context.get();
  Equip(context.get(), options);
  return context.release();
}

TZContext TZContextCreate(QSBool standardObjects, QSBool loadScripts, QSBool initClients) {
  // Asking for the private context creates it first if need be. A flag counts as set only above
  // zero, so a negative QSBool is false.
  return QTZCreateTZContext(TZGetPrivateContext(), {.standardObjects = standardObjects > 0,
                                                    .loadScripts = loadScripts > 0,
                                                    .initClients = initClients > 0});
}

TZContext TZContextCreateNewRuntime(TZAllocProc alloc, TZPrintProc print, TZErrorProc error,
                                    TZBranchProc branch, TZContext) {
  if (!Start()) return nullptr;
  const TZContext context = &s_contexts.emplace_back(alloc, print, branch);
  TZContextInsertErrorReporter(context, error, true, nullptr);
  return context;
}

// The order matters: clients end while the context is still whole, then temporaries, global and
// prototypes are let go, so that the collection can find what they held. A second call for the
// same context does nothing.
void TZContextDestroy(TZContext context) {
  if (!Exists(context)) return;
  if (context->clientsInitialised) IgnoreErrors([&] { TZTermClients(context); });
  ReleaseDownTo(context, 0);
  TZContextSetGlobalObject(context, nullptr);
  // The classes are moved out first, so the loop walks a list that no release can alter.
  for (const auto& made : std::exchange(context->classes, {})) {
    TZObjectRelease(std::exchange(made->prototype, nullptr));
  }
  AbandonObjectsOf(context);

  // This context is still on the list, so a size of 1 means that it is the last.
  if (s_contexts.size() == 1) {
    Stop();
  } else {
    Collect();
  }
  if (context == s_tzcPrivate) s_tzcPrivate = nullptr;
  // Comes last, since destruct procedures run by the collection may still look this context up.
  s_contexts.remove_if([&](const auto& other) { return &other == context; });
}

TZObject TZContextGetGlobalObject(TZContext context) { return context ? context->global : nullptr; }

void TZContextSetGlobalObject(TZContext context, TZObject global) {
  // Acquired before the old one is released, so that setting the same global again cannot drop its
  // last reference.
  TZObjectAcquire(global);
  TZObjectRelease(std::exchange(context->global, global));
}

QSBool TZContextEnableBranchPeek(TZContext context, QSBool enable) {
  // Returns the previous setting, so that a caller can put it back.
  return std::exchange(context->branchPeekEnabled, enable > 0);
}

QSBool SetJSAbortAllowed(TZContext context, QSBool allowed) {
  return std::exchange(context->abortAllowed, allowed > 0);
}

bool GetBranchPeekEnabled(TZContext context) { return context->branchPeekEnabled; }

bool GetJSAbortAllowed(TZContext context) { return context->abortAllowed; }

bool TZContextScriptsLoaded(TZContext context) { return context && context->scriptsLoaded; }

void TZContextSetScriptsLoaded(TZContext context) { context->scriptsLoaded = true; }

// Gives false while there is no private context, as the check accepts null.
QSBool TZAreScriptsLoaded() { return TZContextScriptsLoaded(s_tzcPrivate); }

bool TZIsSharingUnfrozen() { return s_sharingUnfrozen; }

void* TZContextAlloc(TZContext context, void* block, int32_t size) {
  // A context's own procedure serves every request. Without one, a null block with a positive size
  // allocates, and a block with a size of zero or less is freed.
  if (context->alloc) return context->alloc(context, block, size);
  if (!block && size > 0) return HostUtility_Reallocate(nullptr, size);
  if (block && size <= 0) HostUtility_Free(block);
  return nullptr;
}

void TZContextPushTempScope(TZContext context) {
  AddTemporary(context, Temporary::Kind::kScope, nullptr);
}

void TZContextPopTempScope(TZContext context) {
  // Releases up to and including the newest scope entry, passing over blanked ones. With no scope
  // entry left, it empties the stack.
  while (!context->temporaries.empty() && ReleaseNewest(context) != Temporary::Kind::kScope) {
  }
}

TempScope::TempScope(TZContext context) : context_(LiveContext(context)) {
  if (!context_) RaiseHostError(kErrorGeneral);
  // Taken before the scope entry is pushed, so that the entry goes too: with 3 temporaries the
  // depth is 3, the scope entry is the fourth, and the destructor returns to 3.
  depth_ = context_->temporaries.size();
  TZContextPushTempScope(context_);
}

TempScope::~TempScope() {
  // If the context was destroyed meanwhile, the lookup gives another one or null, whose
  // temporaries are left alone.
  if (LiveContext(context_) == context_) ReleaseDownTo(context_, depth_);
}

void TZContextInsertErrorReporter(TZContext context, TZErrorProc proc, QSBool skippable,
                                  void* data) {
  const ErrorProcData reporter{proc, data, skippable > 0};
  auto& reporters = context->reporters;
  // The list runs from the highest address to the lowest, which is also the order of reporting. A
  // null procedure is ignored, and a duplicate leaves the first entry with its flag.
  const auto place = std::ranges::lower_bound(reporters, Order(reporter), std::greater(), Order);
  if (proc && (place == reporters.end() || Order(*place) != Order(reporter))) {
    reporters.insert(place, reporter);
  }
}

void TZContextEraseErrorReporter(TZContext context, TZErrorProc proc, void* data) {
  if (!Exists(context)) return;
  std::erase_if(context->reporters, [&](const ErrorProcData& reporter) {
    return reporter.proc == proc && reporter.data == data;
  });
}

void TZContextAllowGC(TZContext context, bool allow, bool allContexts) {
  for (auto& other : s_contexts) {
    if (allContexts || &other == context) other.gcAllowed = allow;
  }
}

void TZDoGC(TZContext context) {
  // One context that allows collection is enough, even if it is not the one passed in.
  if (context && std::ranges::any_of(s_contexts, &_s_TZContextRec::gcAllowed)) Collect();
}

QSBool QTZGCEnable(QSBool enable) {
  // Unlike the switches of a context, this returns the new setting, not the previous one.
  s_GCEnabled = enable;
  return enable;
}

QSBool TZGCEnable(QSBool enable) { return QTZGCEnable(enable); }

bool IsGCEnabled() { return s_GCEnabled; }
