// Scripts that carry their signature in comments around them, so that they stay script text:
//
//   /*BEGIN_SIGNED_DATA[<base64 signature>]*/
//   <the script>
//   /*END_SIGNED_DATA[]*/
//
// Line ends are not signed, so that a change of them keeps the signature. Both need the host's
// signature service; without it nothing is signed and nothing is trusted.
#pragma once

#include <cstdint>
#include <utility>

#include "foundation/memory.h"
#include "foundation/text.h"
#include "runtime/object.h"
#include "tezra/types.h"

// The script in a signed block, or empty. The reference to the script object is released whenever
// signing was tried; a failure that the service explains leaves its message in `error`.
miBasicString<char> TZSignScript(const char* script, TZObject scriptObject, CQSText& error);

// The first and last script lines of each signed block whose signature the service trusts for
// scripts, in text order. A malformed block is reported on the console and skipped.
using SignedLines = std::pair<uint32_t, uint32_t>;
TEZRA_EXPORT miVector<SignedLines> TZValidateSignatures(const CQSText& text);
