// How object wrappers get, pass on and drop their reference.
#include "runtime/cpp/object.h"

#include "runtime/cpp/proxy.h"

namespace CTZ {

Object::Object(const char* className, TZObject prototype, TZObject arguments,
               const Context& context)
    : context_(context) {
  const auto create = [&] {
    return prototype ? TZObjectCreateWithProto(context.get(), kLasting, className, prototype)
                     : TZObjectCreate(context.get(), kLasting, className, arguments);
  };
  record_ = Needed(context.get(), Bridged(context.get(), create));
}

Object::Object(TZVal value)
    : context_(value),
      record_(Bridged(context_.get(), [&] { return TZValGetObject(value, kLasting); })) {
  if (!record_) throwInternalException(context_.get());
}

Object::Object(const Proxy& proxy) : Object(proxy.read()) {}

Object::Object(Object&& other) : context_(std::move(other.context_)) {
  if (other.borrowed_) {
    Acquire(other.record_);
  } else {
    record_ = std::exchange(other.record_, nullptr);
  }
}

Object& Object::operator=(Object other) {
  std::swap(record_, other.record_);
  std::swap(borrowed_, other.borrowed_);
  return *this;
}

Object& Object::operator=(TZObject object) {
  Object(object).Swap(*this);
  return *this;
}

void Object::Swap(Object& other) noexcept {
  context_.Swap(other.context_);
  std::swap(record_, other.record_);
  std::swap(borrowed_, other.borrowed_);
}

void Object::Acquire(TZObject object) {
  Bridged(context_.get(), [&] { TZObjectAcquire(object); });
  record_ = object;
}

void Object::SetFlag(QSBool (*set)(TZObject, TZVal, QSBool), const char* name, bool on) {
  if (!Apply(set, Val(name, context_).get(), on)) TZClearPendingException(context_.get());
}

}  // namespace CTZ
