// CTZ::Context, the handle of a script context.
#pragma once

#include "foundation/memory.h"
#include "runtime/cpp/exceptions.h"

namespace CTZ {

class ExceptionHandler;

// While any handle of a context exists, the last exception that the context reported is kept.
class Context {
 public:
  // A string result of the runtime.
  using Buffer = HostBlock<char>;
  static Buffer newBuffer(char* block) { return Buffer(block); }

  // These throw when there is no context.
  Context(TZContext context);
  explicit Context(TZObject object);
  explicit Context(TZVal value);
  explicit Context(const Val& value);

  // Makes a context and owns it. Its other wrappers must be gone before this handle.
  Context(bool standardObjects, bool loadScripts, bool initClients);
  static Context CreateTempContext(bool standardObjects, bool loadScripts, bool initClients) {
    return {standardObjects, loadScripts, initClients};
  }

  // A copy never owns the context; moving and swapping pass the ownership on.
  Context(const Context& other) noexcept;
  Context(Context&& other) noexcept : Context(other) {  // NOLINT(performance-move-constructor-init)
    std::swap(owns_, other.owns_);
  }
  Context& operator=(Context other) noexcept;
  ~Context();
  void Swap(Context& other) noexcept;

  TZContext get() const { return record_; }
  Val globalObject() const;

  bool hasException() const;
  // The last exception reported, which from now on no longer counts for hasException.
  Val popException() const;
  void discardException() const;

  // Does work that can run script and answers whether it succeeded. Throws the exception that it
  // failed with, or one that was reported meanwhile.
  template <class Work>
  void run(Work&& work) const {
    discardException();
    ThrowAnyFailure(Bridged(record_, std::forward<Work>(work)));
  }

 private:
  void ThrowAnyFailure(bool succeeded) const;

  TZContext record_;
  ExceptionHandler* handler_;
  bool owns_ = false;
};

}  // namespace CTZ
