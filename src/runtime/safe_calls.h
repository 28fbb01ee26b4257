// Calls that native code makes under an event of its own, strings that it vouches for, and errors
// with a code. Other plug-ins bind to these by name.
#pragma once

#include "tezra/script.h"

extern "C" {

// TZObjectCall under an Internal/Exec event, whose target is the document if there is one.
TEZRA_EXPORT QSBool TZObjectSafeCallWithPDDoc(TZObject object, PDDoc doc, const char* name,
                                              TZObject arguments, TZVal result);
TEZRA_EXPORT QSBool TZObjectSafeCall(TZObject object, const char* name, TZObject arguments,
                                     TZVal result);
// A new host text of what `toSource` answers. Null on any failure, which leaves nothing pending.
TEZRA_EXPORT QSText TZObjectSafeToSource(TZObject object);

// A String object that scripts cannot forge. `text` is marked or in the host encoding.
TEZRA_EXPORT TZVal TZValCreateSafeString(TZContext context, QSBool temporary, const char* text);
// Whether it is such an object and still converts to the text that it was made with.
TEZRA_EXPORT QSBool TZValIsSafeString(TZVal value);

// Makes an error named "error", with the code as the string "errorCode", without throwing it.
TEZRA_EXPORT void QTZUtilCreateJSException(TZObject object, const char* member, const char* message,
                                           int32_t code, TZVal result);

}  // extern "C"
