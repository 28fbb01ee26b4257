// Script values as tagged values and back, and script objects' properties from maps.
//
// Host errors and pending script exceptions pass through; nothing here reports by its result.
#pragma once

#include "hostdata/value/agg.h"
#include "tezra/script.h"

// Private data of the script objects that stand for PDF objects.
inline constexpr char kCosObjKey[] = "CosObj";  // a CosObj that the object owns
inline constexpr char kShadowKey[] = "*";       // a CCosObjShadow that the object owns
inline constexpr char kShadowProviderKey[] = "CosObjProvider";

// Gives the current PDF object of a "CosObjShadow" object.
using CosObjProvider = CosObj (*)(TZObject object);

// Objects nest at most this deep in one conversion.
inline constexpr int kMaxValueDepth = 256;

// Replaces the target by the value's tagged form. Plain objects become atom maps, or with
// `textKeys` maps with text keys; their array elements always have atom keys. An object that
// contains itself becomes void where it recurs; one that nests too deeply raises
// kErrorNestedTooDeeply.
void TZValToCAgg(CAgg& target, TZVal value, QSBool textKeys);

// Converts the value in place to a type that scripts have a form of, and sets the target to it.
void CAggToTZVal(TZVal target, CAgg& value);
void CAggConvertToTZValType(CAgg& value);

// One property for each entry of the map.
void TZSetObjectProps(TZObject object, CAgg& map);
// Deletes each property name that the object's own tagged form lists.
void TZClearObjectProps(TZObject object);
