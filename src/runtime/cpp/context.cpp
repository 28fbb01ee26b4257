// Context handles, and the error reporter that they share.
#include "runtime/cpp/context.h"

#include <map>

#include "runtime/context.h"
#include "runtime/cpp/val.h"

namespace CTZ {

// Catches the exceptions that a context reports and passes them to C++ callers as thrown values. A
// static map holds one counted handler for each context in use, and the handles of that context
// share it, so an exception reported through one is seen by all. Context::run clears the flag,
// does the work and then throws what the work failed with or what was reported meanwhile. The last
// handle to go removes the reporter and the map entry.
class ExceptionHandler {
 public:
  explicit ExceptionHandler(TZContext context) : context_(context) {}

  // A new reference to the context's handler.
  static ExceptionHandler* Of(TZContext context) {
    ExceptionHandler* handler = &All().try_emplace(context, context).first->second;
    // Every time, since the handler may date from an ended context that had the same address.
    TZContextInsertErrorReporter(context, errorHandler, /*skippable=*/false, handler);
    handler->AddRef();
    return handler;
  }

  void AddRef() { ++references_; }

  void ReleaseRef() {
    if (--references_ > 0) return;
    // Copied first, because the erase below destroys this handler, and the key must not be a
    // reference into it.
    const TZContext context = context_;
    TZContextEraseErrorReporter(context, errorHandler, this);
    All().erase(context);
  }

  bool hasException() const { return hasException_; }
  // Lowers only the flag; the value stays until the next report replaces it.
  void discard() { hasException_ = false; }

  Val pop() {
    discard();
    // Gives a fresh value when nothing has been reported yet.
    return last_.value_or(Val(context_));
  }

 private:
  // Never destroyed, so that static handles may outlast it.
  static std::map<TZContext, ExceptionHandler>& All() {
    static auto* handlers = new std::map<TZContext, ExceptionHandler>;
    return *handlers;
  }

  static QSBool errorHandler(TZContext context, int32_t, int32_t, const char*, void* data) {
    auto* handler = static_cast<ExceptionHandler*>(data);
    // Reporters run while the exception is still pending, so it can be fetched here.
    TZGetPendingException(context, handler->last_.emplace(context).get());
    handler->hasException_ = true;
    return true;
  }

  TZContext context_;
  int32_t references_ = 0;
  std::optional<Val> last_;
  bool hasException_ = false;
};

// The record is initialised before the handler, so a null context throws before a handler is made
// for it.
Context::Context(TZContext context)
    : record_(Needed(nullptr, context)), handler_(ExceptionHandler::Of(context)) {}

Context::Context(TZObject object) : Context(TZObjectGetContext(object)) {}

Context::Context(TZVal value) : Context(TZValGetContext(value)) {}

Context::Context(const Val& value) : Context(value.get()) {}

Context::Context(bool standardObjects, bool loadScripts, bool initClients)
    : Context(Bridged(nullptr,
                      [&] { return TZContextCreate(standardObjects, loadScripts, initClients); })) {
  owns_ = true;
}

Context::Context(const Context& other) noexcept : record_(other.record_), handler_(other.handler_) {
  // A copy does not pass through Of, so it has to count its own reference.
  handler_->AddRef();
}

Context& Context::operator=(Context other) noexcept {
  // Being given a copy of itself must not end the context that a handle owns.
  if (record_ == other.record_ && owns_) return *this;
  // The former record, handler and ownership leave in the parameter, whose destructor releases
  // them.
  Swap(other);
  return *this;
}

Context::~Context() {
  // Comes first, since taking the reporter out needs a context that still exists.
  handler_->ReleaseRef();
  if (owns_) IgnoreErrors([this] { TZContextDestroy(record_); });
}

void Context::Swap(Context& other) noexcept {
  std::swap(record_, other.record_);
  std::swap(handler_, other.handler_);
  std::swap(owns_, other.owns_);
}

Val Context::globalObject() const { return Val(TZContextGetGlobalObject(record_), record_); }

bool Context::hasException() const { return handler_->hasException(); }

Val Context::popException() const { return handler_->pop(); }

void Context::discardException() const { handler_->discard(); }

void Context::ThrowAnyFailure(bool succeeded) const {
  // A failure with an exception pending throws that one, and a failure without a trace becomes an
  // InternalError. If the exception was reported but is no longer pending, the reported one is
  // thrown below, as it is after a success.
  if (!succeeded && (TZIsExceptionPending(record_) || !hasException())) {
    discardException();
    throwPendingException(record_);
  }
  if (hasException()) throw popException();
}

}  // namespace CTZ
