// Quadrilaterals of text: their corners, reading order, merging neighbours of one run of text, and
// their form as PDF arrays of numbers.
#pragma once

#include <vector>

#include "foundation/str.h"
#include "tezra/host/documents.h"
#include "tezra/host/objects.h"

using FixedQuadVector = std::vector<QSFixedQuad>;

void FixedQuadCenter(QSFixedPoint& center, const QSFixedQuad& quad);
// Names the corners by their angle around the centre, counter-clockwise from bottom-left.
void FixedQuadSortCornersByAngle(QSFixedQuad& quad);
// Swaps corners so that bl is not right of br and tl is not below bl.
void QSFixedQuadQuickNormalize(QSFixedQuad& quad);

// Reading order on a page turned by 0, 90, 180 or 270 degrees; exact, without tolerance.
bool _s_FixedQuadLess0(const QSFixedQuad& a, const QSFixedQuad& b);
bool _s_FixedQuadLess90(const QSFixedQuad& a, const QSFixedQuad& b);
bool _s_FixedQuadLess180(const QSFixedQuad& a, const QSFixedQuad& b);
bool _s_FixedQuadLess270(const QSFixedQuad& a, const QSFixedQuad& b);
// Reading order for text at any angle: by the angle of the baselines, then by line, then from the
// left. Lines are told apart with a tolerance, so this is no strict weak order.
bool _s_FixedQuadLess(const QSFixedQuad& a, const QSFixedQuad& b);

// By the comparator for the rotation; any rotation but 90, 180 and 270 counts as 0.
void FixedQuadVectorXYSort(FixedQuadVector& quads, int16_t rotation);
// By the general comparator, with a sort that stays sound whatever it answers.
void FixedQuadVectorSort(FixedQuadVector& quads);
// Merges each quadrilateral into the one before it when both lie on one level line, less than a
// line's height apart, for text at right angles to the page.
void FixedQuadVectorGlomQuads(FixedQuadVector& quads, int16_t rotation);
// The same for text at any angle.
void FixedQuadVectorGlom(FixedQuadVector& quads);

// Appends the selection's quadrilaterals, turning any whose corners run right to left and top to
// bottom the right way round.
void PDTextSelectToFixedQuadVector(PDTextSelect selection, FixedQuadVector& quads);
// The same, then in reading order and merged into runs of text. The rotation changes nothing.
FixedQuadVector& PDTextSelectToGlommedFixedQuadVector(PDTextSelect selection,
                                                      FixedQuadVector& quads, int16_t rotation);
// Replaces the record's text by the selection's, in UTF-16, with "\r" for each "\r\n". A host
// error ends the text early, and is not passed on.
void PDTextSelectToTZStr(PDTextSelect selection, TZStr text);

// Elements from the index on. Reading raises for an array too short or an element that is no
// number; a quadrilateral is read from its last number, so such a failure writes nothing.
void CosArrayToFixedPoint(CosObj array, int32_t index, QSFixedPoint& point);
void CosArrayToFixedQuad(CosObj array, int32_t index, QSFixedQuad& quad);
void CosArrayFromFixedPoint(CosObj array, int32_t index, const QSFixedPoint& point);
// tl, tr, bl, br, each as h and v.
void CosArrayFromFixedQuad(CosObj array, int32_t index, const QSFixedQuad& quad);
