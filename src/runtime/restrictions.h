// The rows of the restriction tables, which say who may use a member and with which arguments.
#pragma once

#include <span>

#include "runtime/event.h"
#include "tezra/host/permissions.h"
#include "tezra/script.h"

namespace JSSec {

struct Class {
  // How a member finds the document whose permissions are asked.
  enum class BaseDocType : int32_t {
    kNone,
    kDocProperty,  // The object's property "doc".
    kSelf,
    kActiveWindow,
    kRunningScript,
  };

  struct PermEntry {
    PermissionObject object;
    PermissionOperation operation;
    bool continueWhenRefused = false;
  };

  using TriggerPair = EventKind;

  struct Restriction {
    bool allowWhenInternal = false;
    bool allowForDocumentEvents = false;
    std::span<const PermEntry> permissions;
    std::span<const TriggerPair> triggers;
  };

  struct Property {
    struct Param {
      const char* name;
      TZValType type;
      int32_t position;  // From 1; 0 for an argument that can only be named.
      const char* defaultValue = nullptr;
      const char* restrictedValue = nullptr;
      const char* exemptValue = nullptr;
      bool forceDefault = false;
      const char* extensions = nullptr;
      bool namesFileSystem = false;
      const Restriction* restriction = nullptr;
      BaseDocType baseDoc = BaseDocType::kNone;
    };

    const char* name;  // kAllProperties for every member without a row of its own.
    const Restriction* read = nullptr;
    const Restriction* write = nullptr;
    const Restriction* call = nullptr;
    std::span<const Param> params;
  };

  const char* name;
  BaseDocType baseDoc = BaseDocType::kNone;
  std::span<const Property> properties;
};

inline constexpr char kAllProperties[] = "__ALLPROPS__";

}  // namespace JSSec
