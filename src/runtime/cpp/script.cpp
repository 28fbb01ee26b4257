// Running scripts through the wrappers.
#include "runtime/cpp/script.h"

namespace CTZ {

Script::Script(const Context& context, const char* text, const char* fileName, int32_t firstLine)
    : context_(context), record_(Bridged(context.get(), [&] {
        return TZScriptCreate(context.get(), kLasting, text, fileName, firstLine);
      })) {}

Script::Script(const Context& context, QSConstText text, const char* fileName, int32_t firstLine)
    : context_(context), record_(Bridged(context.get(), [&] {
        return TZScriptCreateFromUnits(context.get(), kLasting, TextUnits(text), fileName,
                                       firstLine);
      })) {}

bool Script::execute(Val& result, const Object& self, bool abortAllowed) const {
  context_.discardException();
  return OrOnHostError(false, [&] {
    const Owned<TZExec, TZExecDestroy> exec(TZExecCreate(self.get(), kLasting));
    return TZExecScript(exec.get(), record_.get(), result.get(), abortAllowed);
  });
}

bool Script::execute_thowable(Val& result, const Object& self, bool abortAllowed) const {
  // A run reports to the context of its scope, which need not be the script's.
  self.context().run([&] { return execute(result, self, abortAllowed); });
  return true;
}

}  // namespace CTZ
