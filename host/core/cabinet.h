// Cabinets as the host's own code uses them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/text.h"
#include "tezra/host/cabinet.h"

inline bool operator==(const _t_QSTextRec& first, const _t_QSTextRec& second) {
  return first.units == second.units;
}

namespace host {

// A value with an address of its own, which is what a plug-in gets as its handle.
template <class T>
class Boxed {
 public:
  explicit Boxed(T value) : value_(std::make_unique<T>(std::move(value))) {}
  explicit Boxed(std::unique_ptr<T> value) : value_(std::move(value)) {}
  Boxed(const Boxed& other) : Boxed(*other.value_) {}
  Boxed(Boxed&&) = default;
  Boxed& operator=(Boxed&&) = default;

  T* get() const { return value_.get(); }
  bool operator==(const Boxed& other) const { return *value_ == *other.value_; }

 private:
  std::unique_ptr<T> value_;
};

struct TypedPointer {
  std::string typeName;
  void* address;
  bool operator==(const TypedPointer&) const = default;
};

using Cabinet = _t_QSCabinet;
using BoxedText = Boxed<_t_QSTextRec>;
using BoxedCabinet = Boxed<Cabinet>;
using CabinetValue = std::variant<std::monostate, bool, int32_t, uint32_t, double, QSAtom,
                                  std::string, BoxedText, TypedPointer, BoxedCabinet>;

// A text value from UTF-8.
CabinetValue TextValue(std::string_view text);

}  // namespace host

struct _t_QSCabinet {
 public:
  // Null when the key is absent.
  const host::CabinetValue* Find(std::string_view key) const;

  // Null unless the key holds that type.
  template <class T>
  const T* Find(std::string_view key) const {
    return std::get_if<T>(Find(key));
  }
  _t_QSCabinet* FindCabinet(std::string_view key) const;

  // The cabinet under the key; an empty one first takes the place of anything else.
  _t_QSCabinet& EnsureCabinet(std::string_view key);

  void Put(std::string_view key, host::CabinetValue value);
  void Remove(std::string_view key);

  // In the order of first insertion.
  std::vector<std::string> Keys() const;
  size_t size() const { return entries_.size(); }

  bool operator==(const _t_QSCabinet& other) const;

 private:
  struct Entry {
    size_t order;
    host::CabinetValue value;
  };

  std::map<std::string, Entry, std::less<>> entries_;
  size_t nextOrder_ = 0;
};
