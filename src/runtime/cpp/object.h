// CTZ::Object, a reference to a script object, and CTZ::ObjectRef, a borrowed one.
#pragma once

#include "runtime/cpp/val.h"

namespace CTZ {

template <int>
struct Int2Type {};

// The operations are those of runtime/object.h. A null handle reads as an object with nothing in
// it, and throws when it is changed.
class Object {
 public:
  // A null handle.
  explicit Object(Context context, Int2Type<8> = {}) : context_(std::move(context)) {}
  explicit Object(TZContext context) : context_(context) {}

  // A new object. With a prototype the arguments are not used.
  Object(const char* className, const Context& context)
      : Object(className, nullptr, nullptr, context) {}
  Object(const char* className, TZObject prototype, TZObject arguments, const Context& context);

  explicit Object(TZObject object) : context_(object) { Acquire(object); }
  // The value's object, or the wrapper of a primitive. Null and undefined throw.
  explicit Object(TZVal value);
  explicit Object(const Val& value) : Object(value.get()) {}
  Object(const Proxy& proxy);

  Object(const Object& other) : context_(other.context_) { Acquire(other.record_); }
  Object(Object&& other);
  ~Object() {
    if (!borrowed_) TZObjectRelease(record_);
  }

  // The first keeps this handle's context, the second takes the object's.
  Object& operator=(Object other);
  Object& operator=(TZObject object);
  void Swap(Object& other) noexcept;

  TZObject get() const { return record_; }
  const Context& context() const { return context_; }

  // Needs proxy.h.
  template <class Key>
  Proxy operator[](const Key& key) const;

  void setPreciseGetProc(const char* name, TZGetProc proc) {
    Apply(TZObjectSetPreciseGetProc, name, proc);
  }
  void setPreciseSetProc(const char* name, TZSetProc proc) {
    Apply(TZObjectSetPreciseSetProc, name, proc);
  }
  void setPreciseCallProc(const char* name, TZCallProc proc) {
    Apply(TZObjectSetPreciseCallProc, name, proc);
  }
  void setGenericGetProc(TZGetProc proc) { Apply(TZObjectSetGetProc, proc); }
  void setGenericSetProc(TZSetProc proc) { Apply(TZObjectSetSetProc, proc); }
  void setDestructProc(TZDestructProc proc) { Apply(TZObjectSetDestructProc, proc); }
  TZSetProc getGenericSetProc() const { return record_ ? Apply(TZObjectGetSetProc) : nullptr; }
  TZDestructProc getDestructProc() const {
    return record_ ? Apply(TZObjectGetDestructProc) : nullptr;
  }

  void setPrivateData(const char* key, void* value) { Apply(TZObjectSetPrivateData, key, value); }
  void* getPrivateData(const char* key) const {
    return record_ ? Apply(TZObjectGetPrivateData, key) : nullptr;
  }
  bool isDead() const { return getPrivateData(kDeadKey) != nullptr; }

  bool isArray() const { return record_ && Apply(TZObjectIsArrayObject); }
  uint32_t len() const { return record_ ? Apply(TZObjectGetLen) : 0; }
  uint32_t arraySize() const { return len(); }

  // The class name.
  std::string name() const { return record_ ? Apply(TZObjectGetClassName) : ""; }
  bool isNamed(const char* className) const { return record_ && className && name() == className; }

  bool DeleteProperty(const char* name) { return Apply(TZObjectDeleteProp, name); }
  // These leave a property that is absent or permanent as it is.
  void setReadOnly(const char* name, bool on) { SetFlag(TZObjectSetPropertyReadOnly, name, on); }
  void setPermanent(const char* name, bool on) { SetFlag(TZObjectSetPropertyPermanent, name, on); }
  void setEnumerable(const char* name, bool on) {
    SetFlag(TZObjectSetPropertyEnumerable, name, on);
  }
  bool isReadOnly(const char* name) const { return record_ && Apply(TZObjectIsReadOnly, name); }

 protected:
  Object(Context context, TZObject borrowed)
      : context_(std::move(context)), record_(borrowed), borrowed_(true) {}

 private:
  template <class Result, class... Parameters>
  Result Apply(Result (*operation)(TZObject, Parameters...),
               std::type_identity_t<Parameters>... arguments) const {
    if (!record_) throwInternalException(context_.get());
    return Bridged(context_.get(), [&] { return operation(record_, arguments...); });
  }

  void Acquire(TZObject object);
  void SetFlag(QSBool (*set)(TZObject, TZVal, QSBool), const char* name, bool on);

  Context context_;
  TZObject record_ = nullptr;
  bool borrowed_ = false;
};

// Valid only while something else keeps the object alive.
class ObjectRef : public Object {
 public:
  explicit ObjectRef(TZObject object) : Object(Context(object), object) {}
  explicit ObjectRef(const Object& object) : Object(object.context(), object.get()) {}
  explicit ObjectRef(const Proxy& proxy) : ObjectRef(Object(proxy)) {}
  ObjectRef(const ObjectRef& other) : Object(other.context(), other.get()) {}
  ObjectRef& operator=(const ObjectRef&) = delete;
};

}  // namespace CTZ
