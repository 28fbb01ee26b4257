// How the encodings of string records relate to the host's encodings and font types.
#pragma once

#include <optional>

#include "foundation/str.h"
#include "tezra/host/encodings.h"

// Nothing for the codes that name no 8-bit encoding.
std::optional<HostEncoding> ConvertEncodingToPtfm(TZEncoding encoding);
TZEncoding ConvertPtfmToEncoding(HostEncoding encoding);

// To and from the host's font-encoding types.
// Contract only: nothing in Tezra calls it.
int32_t TZEToFontType(TZEncoding encoding);
TZEncoding FontTypeToTZE(int32_t fontType);

// Converts the record with kDetect; nothing if that gives kPdfDoc, else the host's choice.
// Contract only: nothing in Tezra calls it.
std::optional<HostEncoding> TZStrGetBestEncoding(TZStr str);
// The host's choice for a kUnicode or kPdfDoc record; any other keeps its own encoding.
TZEncoding TZStrGetBestTZEEncoding(TZConstStr str);
// The host's choice, which is the preferred encoding if that loses nothing.
TZEncoding TZStrGetBestEncodingWithPref(TZConstStr str, TZEncoding preferred);

// Converts to the language's encoding, or to kUnicode when the script names no writing system.
// Contract only: nothing in Tezra calls it.
void TZStrSetEncodingWithPDScript(TZStr str, HostScript script);

// Negative, 0 or positive: by the encoding that suits each text best, then by the bytes in it.
int TZStrLexicalCmp(TZConstStr a, TZConstStr b, TZEncoding preferred);
