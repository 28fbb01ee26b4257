// A handle on a PDF object that stays usable after its document is saved or closed.
#pragma once

#include <memory>

#include "tezra/host/objects.h"

class CCosObjShadowData;

// Denotes the object itself until its document is about to be saved or closed, and from then on a
// copy, in a scratch document, of the object as it was. An object that belongs to no open PDF
// document is copied at once. All shadows of one object denote the same copy.
//
// A shadow must be gone before the plug-in is unloaded, so never make one static.
class CCosObjShadow {
 public:
  CCosObjShadow() = default;
  // Host errors pass to the caller's frame; a failed assignment changes nothing.
  explicit CCosObjShadow(const CosObj& object);
  CCosObjShadow& operator=(const CosObj& object) { return *this = CCosObjShadow(object); }

  // The null object for an empty shadow. A copy is valid only while one of its shadows lives.
  CosObj getCosObj() const;

  // The scratch document, which stays open until each acquisition has been released.
  static CosDoc acquireTempCosDoc();
  static void releaseTempCosDoc();

 private:
  std::shared_ptr<const CCosObjShadowData> data_;
};

// Holds the scratch document for a scope. What is made in it can be shadowed without a copy.
class TempCosDoc {
 public:
  TempCosDoc() : document_(CCosObjShadow::acquireTempCosDoc()) {}
  TempCosDoc(const TempCosDoc&) = delete;
  TempCosDoc& operator=(const TempCosDoc&) = delete;
  ~TempCosDoc() { CCosObjShadow::releaseTempCosDoc(); }

  CosDoc get() const { return document_; }

 private:
  CosDoc document_;
};
