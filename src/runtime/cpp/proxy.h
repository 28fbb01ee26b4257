// CTZ::Proxy, which stands for one property of an object: to be read, written or called.
//
//   Object settings("Object", context);
//   settings["limit"] = 3;
//   const auto source = settings["toSource"]().as<std::string>();
#pragma once

#include <array>
#include <span>

#include "runtime/cpp/object.h"

namespace CTZ {

enum class StackHandling {
  kDirect = 0,    // In the current temporary scope and event.
  kExternal = 1,  // In a temporary scope and an External/Exec event of its own.
};

// It keeps the object alive and holds no value: each use goes to the property afresh. Keys, values
// and arguments are anything that makes a Val.
class Proxy {
 public:
  template <class Key>
  Proxy(Object object, const Key& key) : object_(std::move(object)), key_(key, context()) {}
  Proxy(const Proxy&) = default;
  Proxy(Proxy&&) = default;

  // Makes this stand for the other's property.
  void Assign(const Proxy& other);

  const Context& context() const { return object_.context(); }

  // A Val and an Object can also be made from a proxy.
  Val read() const;
  template <class T>
  T as() const {
    return read().as<T>();
  }
  // Whether it can be read and is not undefined.
  bool Known() const;

  template <class Key>
  Proxy operator[](const Key& key) const {
    return {Object(*this), key};
  }

  // These write the property, as an internal call.
  template <class T>
  Proxy& operator=(const T& value) {
    return Write(Val(value, context()));
  }
  Proxy& operator=(const Proxy& other) { return Write(other.read()); }
  Proxy& operator+=(QSConstText tail);

  // These call it as a method, which the user cannot abort; the first as StackHandling::kExternal.
  template <class... Arguments>
  Val operator()(const Arguments&... arguments) const {
    return call(StackHandling::kExternal, arguments...);
  }
  template <class... Arguments>
  Val call(StackHandling handling, const Arguments&... arguments) const {
    const std::array<Val, sizeof...(Arguments)> values{Val(arguments, context())...};
    return CallWith(handling, values);
  }
  // With the elements of an array as arguments.
  Val apply(StackHandling handling, const Val& arguments) const;

 private:
  Proxy& Write(const Val& value);
  Val CallWith(StackHandling handling, std::span<const Val> arguments) const;

  Object object_;
  Val key_;
};

template <class Key>
Proxy Val::operator[](const Key& key) const {
  return {Object(*this), key};
}

template <class Key>
Proxy Object::operator[](const Key& key) const {
  return {*this, key};
}

}  // namespace CTZ
