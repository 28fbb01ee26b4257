// The atom of a fixed key, looked up when first needed.
#pragma once

#include "tezra/host/kernel.h"

class CLazyAtom {
 public:
  constexpr explicit CLazyAtom(const char* key) : key_(key) {}

  operator QSAtom() const { return atom_ != kNullAtom ? atom_ : lookUpAtom(); }
  QSAtom lookUpAtom() const { return atom_ = HostKernel_AtomFromString(key_); }
  const char* key() const { return key_; }

 private:
  mutable QSAtom atom_ = kNullAtom;
  const char* key_;
};
