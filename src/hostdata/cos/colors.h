// Colour values: comparing them, converting them between gray, RGB, CMYK and none, and reading and
// writing them as PDF arrays and content-stream operators. Components are 16.16 fixed-point
// numbers from 0 to 1.
#pragma once

#include <string>

#include "tezra/types.h"

void QFPDColorValueSet(PDColorValueRec& color, PDColorSpace space, QSFixed v0, QSFixed v1,
                       QSFixed v2, QSFixed v3);
bool QFPDColorValueIs(const PDColorValueRec& color, PDColorSpace space);
// Compares the components that the space uses; colours of no space are all equal. False when
// either is null.
bool QFPDColorValueEqual(const PDColorValueRec* a, const PDColorValueRec* b);
// In place. RGB becomes CMYK without black, and a colour of no space becomes a middle gray in any
// other. False for a target that is no space at all, which changes nothing.
bool QFPDColorValueConvert(PDColorValueRec& color, PDColorSpace target);

// From 8-bit channels; the fourth component is left as it was.
void QFPDColorValueFromRGB(PDColorValueRec& color, uint16_t red, uint16_t green, uint16_t blue);
// The colour as 8-bit channels, which are left alone when it cannot be had as RGB.
bool QFPDColorValueGetRGB(const PDColorValueRec& color, uint16_t& red, uint16_t& green,
                          uint16_t& blue);
// Channels packed as 0xRRGGBB or 0xCCMMYYKK, or a gray in the low 16 bits taken as a whole
// number. Nothing is written for another space.
void QSInt32ToPDColorValue(uint32_t packed, PDColorValueRec& color, PDColorSpace space);

// A new direct array of the components that the space uses.
CosObj QFPDColorValueGetCosObj(CosDoc document, const PDColorValueRec& color);
// Null, leaving the colour, for anything but an array; an array of neither 1, 3 nor 4 numbers is
// no colour.
PDColorValueRec* QFPDColorValueFromCosObj(CosObj array, PDColorValueRec& color);

// The operator that sets the colour for filling, or for stroking: "0.5 g", "1 0 0 RG", … An RGB
// colour of equal components is written as gray; a colour of no space writes nothing.
std::string QFPDColorValueGetScript(const PDColorValueRec& color, bool stroke);
