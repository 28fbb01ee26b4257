// HostSpatial: the 3D runtime; optional.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tezra/host/documents.h"
#include "tezra/host/table.h"

// A reference-counted value of the 3D runtime. Values passed in are borrowed; a value handed out
// carries a reference that the receiver releases.
class RuntimeScriptVariant {
 public:
  enum Type : int32_t { kUndefined, kNull, kBoolean, kNumber, kString, kObject };

  virtual uint32_t AddRef() = 0;
  // At zero the value goes away.
  virtual uint32_t Release() = 0;
  virtual int32_t GetType() = 0;
  virtual bool GetBool() = 0;
  virtual double GetDouble() = 0;
  // With a null buffer, the string's length in bytes; with room for that and its zero, the UTF-8
  // string and its zero. 0 for anything but a string.
  virtual size_t GetString(char* buffer) = 0;
  // These answer 0 on success. `Get` may give null for a member that the value lacks.
  virtual int32_t Get(const char* name, RuntimeScriptVariant** value) = 0;
  virtual int32_t Put(const char* name, RuntimeScriptVariant* value) = 0;
  virtual int32_t Invoke(RuntimeScriptVariant* self, int32_t count,
                         RuntimeScriptVariant* const* arguments, RuntimeScriptVariant** result) = 0;
  // False for values that the runtime's clients made themselves.
  virtual bool IsRuntimeObject() { return false; }

 protected:
  ~RuntimeScriptVariant() = default;
};

// Reports an error of a scene: a warning when `warning` is not 0. Answers 1 when it was handled.
using SpatialErrorProc = int32_t (*)(int32_t warning, const char* message, void* clientData);

// The runtime instance that runs the 3D content of one annotation.
class SpatialRuntime {
 public:
  virtual void SetErrorProc(SpatialErrorProc proc, void* clientData) = 0;
  // The scene's script context, referenced, or null.
  virtual RuntimeScriptVariant* GetScriptContext() = 0;
  // Called with the empty string once a report has been handled.
  virtual void Acknowledge(const char* text) = 0;

 protected:
  ~SpatialRuntime() = default;
};

// The events of runtime instances.
enum class SpatialEvent : int32_t { kInstanceEnded = 4 };
using SpatialEventProc = void (*)(int32_t event, SpatialRuntime* instance, void* clientData);

#define TEZRA_TABLE HostSpatial
#define TEZRA_OPERATIONS "tezra/host/spatial.def"
#include "tezra/host/table.inc"
