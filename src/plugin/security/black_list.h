// The members that an administrator has switched off, and the trust manager's handler that says so.
#pragma once

#include "foundation/text.h"

// Reads "FeatureLockdown"/"JavaScriptPerms"/"BlackList" once, at start-up: a list of Class.member
// entries separated by "|". Also sets up the documents' message bar.
bool JSBlackListInit();
// Adds the entries of such a text.
void CreateTZObjectTZPropsMap(const CQSText& text);

bool RegisterJavaScriptTrustManagerActionHandler();
// Also forgets the black list.
void UnregisterJavaScriptTrustManagerActionHandler();
