// Value wrappers and the walk over their contents.
#include "runtime/cpp/val.h"

#include "runtime/context.h"
#include "runtime/cpp/proxy.h"
#include "tezra/unicode.h"

QSText COP::ExceptionOp<CTZ::Val, TZContext>::copy(QSText text) {
  return CTZ::Bridged(nullptr, [&] { return HostData_CopyText(text); });
}

void COP::ExceptionOp<CTZ::Val, TZContext>::destroy(QSText text) {
  CTZ::Bridged(nullptr, [&] { HostData_DestroyText(text); });
}

namespace CTZ {
namespace {

QSBool CollectName(TZObject, const char* name, TZVal, void* names) {
  static_cast<std::vector<std::u16string>*>(names)->push_back(
      FromMarkedOrUtf8(TerminatedBytes(name)));
  return true;
}

}  // namespace

Val::Val(TZContext context)
    : record_(Bridged(Needed(nullptr, context), [&] { return TZValCreate(context, kLasting); })) {}

Val::Val(const Object& object) : Val(object.get(), object.context()) {}

Val::Val(const Proxy& proxy) : Val(proxy.read()) {}

TZVal Val::Copy(TZVal record) {
  if (!record) return nullptr;
  const TZContext context = TZValGetContext(record);
  return Bridged(context, [&] { return TZValCreateVal(context, kLasting, record); });
}

Val& Val::operator=(TZVal source) {
  if (borrowed_) {
    Store(source);
  } else if (source != record_) {
    TZValDestroy(std::exchange(record_, Copy(source)));
  }
  return *this;
}

Val& Val::operator=(Val&& other) {
  if (borrowed_ || other.borrowed_) return *this = other.record_;
  Swap(other);
  return *this;
}

void Val::Swap(Val& other) noexcept {
  std::swap(record_, other.record_);
  std::swap(borrowed_, other.borrowed_);
}

Context::Buffer Val::getUCBuffer() const {
  char* text = Bridged(context(), [this] { return TZValGetUCString(record_, kLasting); });
  return Context::newBuffer(Needed(context(), text));
}

bool Val::isArray() const {
  return as<TZValType>() == TZValType::kObject && Object(*this).isArray();
}

uint32_t Val::len() const {
  return as<TZValType>() == TZValType::kObject ? Object(*this).len() : 0;
}

Val::const_iterator Val::begin() const { return {*this, 0}; }

Val::const_iterator Val::end() const { return {*this, const_iterator::kEnd}; }

Val::const_iterator::const_iterator(const Val& value, int64_t position)
    : value_(&value), position_(position) {
  if (value.as<TZValType>() != TZValType::kObject) return;
  const Object object(value);
  if (object.isArray()) {
    if (position == kEnd) position_ = object.len();
    return;
  }
  CatchHostError([&] {
    const TempScope scope(value.context());
    TZObjectEnumWithUnicodePropertyNames(object.get(), CollectName, &names_);
  });
  if (position == kEnd) position_ = std::ssize(names_);
}

std::pair<Val, Val> Val::const_iterator::operator*() const {
  Val key(value_->context());
  if (value_->isArray()) {
    key = position_;
  } else if (position_ >= 0 && position_ < std::ssize(names_)) {
    key = names_[position_];
  } else {
    throwInternalException(value_->context());
  }
  Val property = (*value_)[key];
  return {std::move(key), std::move(property)};
}

}  // namespace CTZ
