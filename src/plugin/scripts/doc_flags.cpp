// The accessors of the per-document flags.
#include "plugin/scripts/doc_flags.h"

#include <utility>

#include "plugin/scripts/upcalls.h"
#include "runtime/typed_values.h"

namespace {

// Holds the flags of each document in one map and reads and writes them through pointers to
// members. A document without a record reads as a default DocFlags, and setting a flag on it
// changes nothing. Records are not created here: whoever holds the reference from DocFlagsMap has
// to add one before a setter can take effect. The flag setters answer the former value, or the
// default when there is no record.
std::map<PDDoc, DocFlags> s_flags;

template <class T>
T Get(PDDoc doc, T DocFlags::*field) {
  // Uses find because indexing the map would add a record for any document merely asked about.
  const auto record = s_flags.find(doc);
  return (record != s_flags.end() ? record->second : DocFlags()).*field;
}

template <class T>
T Set(PDDoc doc, T DocFlags::*field, T value) {
  const auto record = s_flags.find(doc);
  return record != s_flags.end() ? std::exchange(record->second.*field, value) : DocFlags().*field;
}

}  // namespace

std::map<PDDoc, DocFlags>& DocFlagsMap() { return s_flags; }

bool DocScriptsAreLoaded(PDDoc doc) { return Get(doc, &DocFlags::scriptsLoaded); }

bool TZDocScriptsEnabled(PDDoc doc) { return Get(doc, &DocFlags::scriptsEnabled); }

QSBool TZSetDocScriptsEnabled(PDDoc doc, QSBool enabled) {
  const TZObject object = s_flags.contains(doc) ? QTZDocObjNew(doc, false) : nullptr;
  // The document object carries the opposite of the flag, so enabling scripts stores 0 under
  // kDeadKey.
  if (object) SetPrivateNumber(object, kDeadKey, !enabled);
  // The comparison turns the QSBool into a bool, since T must come out the same for the field and
  // the value.
  return Set(doc, &DocFlags::scriptsEnabled, enabled != 0);
}

bool TZDocScriptsBlackListed(PDDoc doc) { return Get(doc, &DocFlags::blackListed); }

bool TZSetDocScriptsBlackListed(PDDoc doc, bool blackListed) {
  // Follows the listing both ways: lifting it also clears javaScriptDisabled, whoever had set
  // that.
  TZSetJavaScriptDisabledForDoc(doc, blackListed);
  return Set(doc, &DocFlags::blackListed, blackListed);
}

bool TZJavaScriptDisabledForDoc(PDDoc doc) { return Get(doc, &DocFlags::javaScriptDisabled); }

bool TZSetJavaScriptDisabledForDoc(PDDoc doc, bool disabled) {
  return Set(doc, &DocFlags::javaScriptDisabled, disabled);
}

bool TZDocScriptsTrustedForDisabledJS(PDDoc doc) {
  return Get(doc, &DocFlags::trustedForDisabledJS);
}

bool TZSetDocScriptsTrustedForDisabledJS(PDDoc doc, bool trusted) {
  return Set(doc, &DocFlags::trustedForDisabledJS, trusted);
}

bool TZDocClosing(PDDoc doc) { return Get(doc, &DocFlags::closing); }

bool TZSetDocClosing(PDDoc doc, bool closing) { return Set(doc, &DocFlags::closing, closing); }

bool TZDocClosingCancelled(PDDoc doc) { return Get(doc, &DocFlags::closingCancelled); }

bool TZSetDocClosingCancelled(PDDoc doc, bool cancelled) {
  return Set(doc, &DocFlags::closingCancelled, cancelled);
}

bool TZDocGetShowEnableJavaScript(PDDoc doc) { return Get(doc, &DocFlags::showEnableJavaScript); }

bool TZDocSetShowEnableJavaScript(PDDoc doc, bool show) {
  return Set(doc, &DocFlags::showEnableJavaScript, show);
}

int32_t QTZGetPDDocRefCount(PDDoc doc) { return Get(doc, &DocFlags::referenceCount); }

void QTZAddPDDocRefCount(PDDoc doc, int32_t delta) {
  // A count of 2 with a delta of -1 becomes 1; without a record the sum is dropped.
  Set(doc, &DocFlags::referenceCount, QTZGetPDDocRefCount(doc) + delta);
}
