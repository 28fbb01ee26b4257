// CTZ::Val, a script value that needs no temporary scope, and CTZ::ValRef, a borrowed one.
#pragma once

#include <vector>

#include "foundation/smart_ptr.h"
#include "runtime/cpp/context.h"
#include "runtime/typed_values.h"

namespace COP {

// The policy of shared texts whose failures are thrown as that exception.
template <class Exception, class Context>
struct ExceptionOp;

template <>
struct ExceptionOp<CTZ::Val, TZContext> {
  static QSText copy(QSText text);
  static void destroy(QSText text);
};

}  // namespace COP

namespace CTZ {

class Object;
class Proxy;

using SharedText = CQS::SmartPtr<QSText, COP::ExceptionOp<Val, TZContext>>;

template <class T, class... Candidates>
concept OneOf = (std::same_as<T, Candidates> || ...);

// What a value converts to as a script would convert it.
template <class T>
concept ValueType = OneOf<T, TZValType, bool, QSBool, int32_t, uint32_t, double, std::string,
                          std::u16string, CQSText, SharedText>;

class Val {
 public:
  class const_iterator;

  // Undefined.
  explicit Val(TZContext context);
  explicit Val(const Context& context) : Val(context.get()) {}

  // From a wrapper, a host text, or what SetValue takes other than a range. A QSBool is a boolean,
  // and a `const char*` may also be null or marked.
  template <class T>
  Val(const T& source, TZContext context) : Val(context) {
    Store(source);
  }
  template <class T>
  Val(const T& source, const Context& context) : Val(source, context.get()) {}

  explicit Val(TZObject object) : Val(object, TZObjectGetContext(object)) {}
  explicit Val(const Object& object);
  // Takes over a lasting record, or else copies it. Null gives a Val without a record.
  Val(TZVal record, bool adopt) : record_(adopt ? record : Copy(record)) {}
  // Reads the property.
  Val(const Proxy& proxy);

  Val(const Val& other) : record_(Copy(other.record_)) {}
  Val(Val&& other) : record_(other.release()) {}
  ~Val() {
    if (!borrowed_) TZValDestroy(record_);
  }

  // These replace the record, unless it is borrowed.
  Val& operator=(TZVal source);
  Val& operator=(const Val& other) { return *this = other.record_; }
  Val& operator=(Val&& other);
  // This changes the value in the record.
  template <class T>
  Val& operator=(const T& source) {
    Store(source);
    return *this;
  }
  void setUndefined() { TZValSetUndefined(Needed(nullptr, record_)); }
  void setNull() { TZValSetNull(Needed(nullptr, record_)); }
  void Swap(Val& other) noexcept;

  TZVal get() const { return record_; }
  // A lasting record for the caller to destroy: this one's own, or a copy of a borrowed one.
  TZVal release() { return borrowed_ ? Copy(record_) : std::exchange(record_, nullptr); }
  TZContext context() const { return TZValGetContext(record_); }

  // Converts as a script would.
  template <ValueType T>
  T as() const {
    if constexpr (std::same_as<T, TZValType>) {
      return TZValGetType(record_);
    } else if constexpr (std::same_as<T, QSBool>) {
      return as<bool>();
    } else if constexpr (std::same_as<T, SharedText>) {
      return SharedText(as<CQSText>().release(), /*adopt=*/true, /*owns=*/true);
    } else {
      return Bridged(context(), [this] { return ValueAs<T>(record_); });
    }
  }
  template <ValueType T>
  explicit operator T() const {
    return as<T>();
  }
  // As marked text.
  Context::Buffer getUCBuffer() const;

  bool isArray() const;
  // 0 for anything but an array.
  uint32_t len() const;

  // A property of the value's object; null and undefined throw. Needs proxy.h.
  template <class Key>
  Proxy operator[](const Key& key) const;

  const_iterator begin() const;
  const_iterator end() const;

 protected:
  struct Borrowed {};
  Val(TZVal record, Borrowed) : record_(record), borrowed_(true) {}

 private:
  static TZVal Copy(TZVal record);

  template <class T>
  void Store(const T& source) {
    const TZVal record = Needed(nullptr, record_);
    Bridged(context(), [&] {
      if constexpr (std::is_null_pointer_v<T>) {
        TZValSetNull(record);
      } else if constexpr (std::same_as<T, QSBool>) {
        TZValSetBoolean(record, source);
      } else if constexpr (std::convertible_to<const T&, const char*>) {
        TZValSetString(record, source);
      } else if constexpr (std::convertible_to<const T&, QSConstText>) {
        TZValSetText(record, source);
      } else if constexpr (std::same_as<T, SharedText>) {
        TZValSetText(record, source.get());
      } else if constexpr (std::same_as<T, Proxy>) {
        TZValSetVal(record, Val(source).get());
      } else if constexpr (std::derived_from<T, Val> || std::derived_from<T, Object>) {
        SetValue(record, source.get());
      } else {
        SetValue(record, source);
      }
    });
  }

  TZVal record_;
  bool borrowed_ = false;
};

// Reads and writes a record that is someone else's, such as a procedure's result.
class ValRef : public Val {
 public:
  explicit ValRef(TZVal record) : Val(record, Borrowed{}) {}
  explicit ValRef(const Val& value) : ValRef(value.get()) {}
  ValRef(const ValRef& other) : ValRef(other.get()) {}
  ValRef& operator=(const ValRef&) = default;
  using Val::operator=;
};

// Walks the elements of an array, or the properties that TZObjectEnum lists. The Val must outlive
// it. Any other value has no end, and dereferencing throws.
class Val::const_iterator {
 public:
  static constexpr int64_t kEnd = -1;

  const_iterator(const Val& value, int64_t position);

  // The key and its present value.
  std::pair<Val, Val> operator*() const;
  const_iterator& operator++() {
    ++position_;
    return *this;
  }
  bool operator==(const const_iterator& other) const {
    return value_ == other.value_ && position_ == other.position_;
  }

 private:
  const Val* value_;
  int64_t position_;
  std::vector<std::u16string> names_;
};

}  // namespace CTZ
