// FDF objects: forms data files that privileged scripts make, open, change and save through
// `app.newFDF` and `app.openFDF`.
#pragma once

#include "tezra/script.h"
#include "tezra/types.h"

class CQTZFDF {
 public:
  CQTZFDF() { Register(); }

  // Gives the `app` of every later context its two methods. Answers whether it did so now, since
  // it does so once only.
  static bool Register();
  // An FDF object that owns the document, or null for no document.
  static TZObject NewObj(TZContext context, CosDoc document);

 private:
  static void Init(TZContext context, void* data);
  static void Term(TZContext context, void* data);

  static bool m_instantiated;
};
