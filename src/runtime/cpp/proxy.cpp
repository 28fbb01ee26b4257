// Reading, writing and calling a property through the wrappers.
#include "runtime/cpp/proxy.h"

#include "runtime/context.h"
#include "runtime/cpp/make.h"
#include "runtime/event.h"
#include "tezra/unicode.h"

namespace CTZ {
namespace {

constexpr EventKind kExternalExec{"External", "Exec"};

}  // namespace

void Proxy::Assign(const Proxy& other) {
  key_ = other.key_;
  Object(other.object_).Swap(object_);
}

Val Proxy::read() const {
  Val value(context());
  context().run([&] { return TZObjectGet(object_.get(), key_.get(), value.get()); });
  return value;
}

bool Proxy::Known() const {
  const Val value(context());
  const TZContext record = context().get();
  if (!Bridged(record, [&] { return TZObjectGet(object_.get(), key_.get(), value.get()); })) {
    TZClearPendingException(record);
  }
  return value.as<TZValType>() != TZValType::kUndefined;
}

Proxy& Proxy::Write(const Val& value) {
  context().run([&] { return TZObjectSet(object_.get(), key_.get(), value.get()); });
  return *this;
}

Proxy& Proxy::operator+=(QSConstText tail) {
  return *this = as<std::u16string>().append(TextUnits(tail));
}

Val Proxy::CallWith(StackHandling handling, std::span<const Val> arguments) const {
  return apply(handling, newArray(context(), arguments));
}

Val Proxy::apply(StackHandling handling, const Val& arguments) const {
  const Object array(arguments);
  const MarkedText name(key_.as<std::u16string>());
  Val result(context());
  const auto call = [&] {
    return TZObjectCall(object_.get(), name.Terminated(), array.get(), result.get());
  };
  context().run([&] {
    if (handling == StackHandling::kDirect) return call();
    const TempScope scope(context().get());
    const PushedEvent event(NewEvent(context().get(), kExternalExec));
    return call();
  });
  return result;
}

}  // namespace CTZ
