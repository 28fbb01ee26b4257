// CTZ::Script, a script that can be run with any object as its scope.
#pragma once

#include "runtime/cpp/object.h"
#include "runtime/script.h"

namespace CTZ {

class Script {
 public:
  // See TZScriptCreate.
  Script(const Context& context, const char* text, const char* fileName, int32_t firstLine);
  Script(const Context& context, QSConstText text, const char* fileName, int32_t firstLine);

  // Answers whether it succeeded. What it threw is left for Context::popException.
  bool execute(Val& result, const Object& self, bool abortAllowed) const;
  // Throws that instead, and so never answers false.
  bool execute_thowable(Val& result, const Object& self, bool abortAllowed) const;

 private:
  Context context_;
  Owned<TZScript, TZScriptDestroy> record_;
};

}  // namespace CTZ
