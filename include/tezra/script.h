// The handles, procedure shapes and records of the script runtime, as every plug-in sees them.
//
// A procedure answers nonzero for success. To fail it makes an error pending and answers 0; an
// answer of 0 without an error ends the running script silently. Member names are terminated PDF
// text strings.
#pragma once

#include "tezra/script_errors.h"
#include "tezra/types.h"

using TZClass = struct _s_TZClassRec*;
using TZContext = struct _s_TZContextRec*;
using TZExec = struct _s_TZExecRec*;
using TZObject = struct _s_TZObjectRec*;
using TZScript = struct _s_TZScriptRec*;
using TZVal = struct _s_TZValRec*;

// For the `temporary` argument of whatever makes a record: a temporary one is released with the
// innermost temporary scope of its context, a lasting one by its owner.
inline constexpr QSBool kTemporary = 1;
inline constexpr QSBool kLasting = 0;

enum class TZValType : int32_t { kBoolean, kNumber, kObject, kString, kUndefined, kNull };

// What an error type takes as its detail: a number, a host error code or a pointer.
using TZErrorDatum = intptr_t;

using TZAllocProc = void* (*)(TZContext context, void* block, int32_t size);
using TZPrintProc = void (*)(TZContext context, const char* text);
// Answering 0 skips the remaining reporters that were registered as skippable.
using TZErrorProc = QSBool (*)(TZContext context, int32_t line, int32_t column, const char* message,
                               void* data);
// Answering 0 stops the running script.
using TZBranchProc = QSBool (*)(TZContext context);

using TZGetProc = QSBool (*)(TZObject object, const char* name, TZVal result);
using TZSetProc = QSBool (*)(TZObject object, const char* name, TZVal value);
using TZDelProc = QSBool (*)(TZObject object, const char* name, TZVal value);
using TZCallProc = QSBool (*)(TZObject object, const char* name, TZObject arguments, TZVal result);
// Called with the name "~" and no arguments or result. Of the object only its own private data is
// left by then.
using TZDestructProc = TZCallProc;
// Answers whether it defined the member.
using TZResolveProc = QSBool (*)(TZObject object, uint32_t flags, const char* name, void* unused);

using TZClassCallProc = QSBool (*)(TZObject self, TZObject callee, TZObject arguments,
                                   TZVal result);
enum class TZEnumStep : int32_t { kStart, kNext, kEnd };
// Keeps its place in `state`. At kNext it gives the next name, or leaves `name` undefined at the
// end.
using TZClassEnumProc = QSBool (*)(TZContext context, TZObject object, TZEnumStep step,
                                   intptr_t* state, TZVal name);
// Answering 0 ends the walk.
using TZEnumProc = QSBool (*)(TZObject object, const char* name, TZVal value, void* data);

using TZClientProc = void (*)(TZContext context, void* data);
using TZClientObjectProc = void (*)(TZContext context, TZObject object);
using TZClientConstructProc = TZObject (*)(TZContext context, void* data);
using TZGetStringProc = QSBool (*)(const char* name, QSText text, void* data);
using TZConsolePrintProc = void (*)(const char* text, void* data);

enum class TZArgType : int32_t {
  kBoolean,    // Into a QSBool.
  kNumber,     // Into a double, or with `asInteger` an int32_t.
  kObject,     // Into a TZObject.
  kString,     // Into a const char*, in the host encoding.
  kUndefined,  // Never accepted.
  kValue,      // Into a TZVal.
  kUCString,   // Into a const char*, as marked text.
};

// One parameter of a method. A list of them ends with one that has no name.
struct _TZArgParseRec {
  const char* name;
  TZArgType type;
  QSBool asInteger;
  QSBool optional;
  void* destination;
  QSBool filled;
};

struct _TZArgParseErrorRec {
  TZErrorType type;
  TZErrorDatum datum;
};

// An event under which an operation is allowed; kNullAtom as the name matches any name. A list of
// them ends with one whose type is kNullAtom.
struct TZEventPair {
  QSAtom type;
  QSAtom name;
};

// What the host tells about the action that it performs.
struct QVActionContext {
  size_t size = sizeof(QVActionContext);
  CosObj object;  // The page, link, bookmark or field that the action hangs on.
  QSAtom type = kNullAtom;
  QSAtom name = kNullAtom;
};
