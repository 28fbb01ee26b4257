// Script contexts, their temporary scopes and their error reporters.
#pragma once

#include "tezra/script.h"

// The context that the plug-in itself uses, made with all its objects and folder-level scripts on
// first demand. Null after shut-down.
TZContext TZGetPrivateContext();
// The same, but null rather than made.
TZContext TZPeekPrivateContext();

struct TZContextOptions {
  bool isPrivate = false;
  bool standardObjects = false;
  bool loadScripts = false;
  bool initClients = false;
};

// A context with a global object and the plug-in's console, reporter and branch procedure.
TZContext QTZCreateTZContext(TZContext parent, TZContextOptions options);
TZContext TZContextCreate(QSBool standardObjects, QSBool loadScripts, QSBool initClients);

// A bare context. The process has one engine, which all contexts share whatever their parent.
TZContext TZContextCreateNewRuntime(TZAllocProc alloc, TZPrintProc print, TZErrorProc error,
                                    TZBranchProc branch, TZContext parent);

// Lets go of the objects of script classes that were made in the context. Records that survive it
// pass to the private context; the engine ends with the last context.
void TZContextDestroy(TZContext context);

TZObject TZContextGetGlobalObject(TZContext context);
void TZContextSetGlobalObject(TZContext context, TZObject global);

// These two answer the previous setting.
QSBool TZContextEnableBranchPeek(TZContext context, QSBool enable);
QSBool SetJSAbortAllowed(TZContext context, QSBool allowed);
bool GetBranchPeekEnabled(TZContext context);
bool GetJSAbortAllowed(TZContext context);

bool TZContextScriptsLoaded(TZContext context);
void TZContextSetScriptsLoaded(TZContext context);
// Whether the private context exists and has loaded its folder-level scripts.
QSBool TZAreScriptsLoaded();
// Whether the private context is being made and what it shares is not frozen yet: no document's
// code runs meanwhile.
bool TZIsSharingUnfrozen();

// Allocates for a null block and frees for a size of 0; only a context's own procedure resizes.
void* TZContextAlloc(TZContext context, void* block, int32_t size);

void TZContextPushTempScope(TZContext context);
void TZContextPopTempScope(TZContext context);

// A temporary scope, which on its way out also pops any that were left open inside it.
class [[nodiscard]] TempScope {
 public:
  explicit TempScope(TZContext context);
  TempScope(const TempScope&) = delete;
  TempScope& operator=(const TempScope&) = delete;
  ~TempScope();

 private:
  TZContext context_;
  size_t depth_;
};

// Turns one temporary reference to the object into a lasting one.
void TZContextRemoveTemp(TZContext context, TZObject object);
void TZContextAddRoot(TZContext context, TZObject object);
void TZContextRemoveRoot(TZContext context, TZObject object);

// Reporters are called from the greatest procedure address down, with the exception still pending.
void TZContextInsertErrorReporter(TZContext context, TZErrorProc proc, QSBool skippable,
                                  void* data);
void TZContextEraseErrorReporter(TZContext context, TZErrorProc proc, void* data);

// Whether collections are offered and asked for. The engine still collects when it must.
void TZContextAllowGC(TZContext context, bool allow, bool allContexts);
// A full collection and the destruct procedures of what it found, unless no context allows one.
void TZDoGC(TZContext context);

// The permission that the idle collection consults. The setters answer their argument.
QSBool QTZGCEnable(QSBool enable);
QSBool TZGCEnable(QSBool enable);
bool IsGCEnabled();

// Forces a full, compacting collection at every entry from the engine, to expose missing roots.
void TZSetGCStress(bool enable);

// The context of a script debugger, which is never stopped. Only a debugger component sets it.
extern "C" TEZRA_EXPORT TZContext g_tzcDeb;
