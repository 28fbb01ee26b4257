// A shared pointer to a host object, whose holders are counted by the object's address.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "foundation/host_error.h"
#include "tezra/host/data.h"
#include "tezra/owned.h"

namespace CQS {

// The policy has `static Pointer copy(Pointer)` and `static void destroy(Pointer)`. Holders made
// separately from one address share it. Whether it is owned is kept with its count, so a borrowed
// object is never destroyed, whichever holder goes last.
template <class Pointer, class Policy>
class SmartPtr {
 public:
  SmartPtr() = default;

  // Holds the object itself if `adopt` is set or it already has holders, else an owned copy.
  // `owns` tells whether an adopted object is destroyed with its last holder.
  SmartPtr(Pointer pointer, bool adopt, bool owns) : pointer_(pointer) {
    if (!pointer) return;
    const bool copies = !adopt && !(m_PtrMap && m_PtrMap->contains(pointer));
    if (copies) pointer_ = Policy::copy(pointer);
    IncRefCount();
    if (pointer_ && (copies || (adopt && owns))) m_PtrMap->at(pointer_).owned = true;
  }

  SmartPtr(const SmartPtr& other) : pointer_(other.pointer_) { IncRefCount(); }
  SmartPtr(SmartPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}

  SmartPtr& operator=(SmartPtr other) {
    std::swap(pointer_, other.pointer_);
    other.DecRefCount();
    return *this;
  }

  ~SmartPtr() {
    if (pointer_) IgnoreErrors([this] { DecRefCount(); });
  }

  Pointer get() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

  // Texts are equal by their characters.
  bool operator==(QSConstText other) const {
    return HostData_CompareTextCaseSensitive(pointer_, other) == 0;
  }

 private:
  struct Holders {
    uint32_t count = 0;
    bool owned = false;
  };

  void IncRefCount() {
    if (!pointer_) return;
    if (!m_PtrMap) m_PtrMap = new std::map<Pointer, Holders>;
    ++(*m_PtrMap)[pointer_].count;
  }

  // Lets go of the object. Throws what the policy throws.
  void DecRefCount() {
    const Pointer pointer = std::exchange(pointer_, nullptr);
    if (!pointer) return;
    const auto entry = m_PtrMap->find(pointer);
    if (--entry->second.count > 0) return;

    const bool owned = entry->second.owned;
    m_PtrMap->erase(entry);
    if (m_PtrMap->empty()) delete std::exchange(m_PtrMap, nullptr);
    if (owned) Policy::destroy(pointer);
  }

  // Exists only while it has entries, so that the order of static destructors does not matter.
  static inline std::map<Pointer, Holders>* m_PtrMap = nullptr;

  Pointer pointer_ = nullptr;
};

// Appends in place, for every holder to see. A host error is swallowed.
template <class Policy>
SmartPtr<QSText, Policy>& operator+=(SmartPtr<QSText, Policy>& text, QSConstText tail) {
  CatchHostError([&] { HostData_AppendText(text.get(), tail); });
  return text;
}

// The same with a PDF text string.
template <class Policy>
SmartPtr<QSText, Policy>& operator+=(SmartPtr<QSText, Policy>& text, const char* tail) {
  CatchHostError(
      [&] { text += Owned<QSText, HostData_DestroyText>(HostData_TextFromPDFText(tail)).get(); });
  return text;
}

}  // namespace CQS
