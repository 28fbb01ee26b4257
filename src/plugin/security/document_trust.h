// Whether a document requires JavaScript, and whether its scripts may run while it is switched off.
#pragma once

#include "foundation/text.h"
#include "tezra/types.h"

// Whether the document asks for JavaScript in its requirements; `enabled` gets whether it may have
// it. Decided once per document, asking the user when JavaScript is off.
bool DoesDocRequireEnableJS(PDDoc doc, QSBool* enabled);
// True without a document, and for a document that requires JavaScript without having it.
QSBool TZCheckEnableJSRequirement(PDDoc doc);
// Trusts the document's scripts while JavaScript is off if its location was trusted once or is
// trusted by the viewer.
void TZUpdateDocTrustedInfo(PDDoc doc);
// Warns of each requirement that neither this system nor a handler of the document deals with.
void CheckDocRequirementHandlers(PDDoc doc);
// Whether some open document requires JavaScript and was given it.
bool DoesAnyOpenDocRequireEnableJS();

// The next opening of a document from that location may run its scripts.
void TrustDocOnceForJavaScript(const CQSText& location);
// Uses up such a trust.
bool isDocTrustedOnceForJavaScript(const CQSText& location);
// Withdraws such a trust if no opening has used it.
void ForgetDocTrustedOnce(const CQSText& location);

// Whether the scripts deal with requirements of that type.
bool IsHandledRequirementType(QSAtom type);
