// Reading, making and copying PDF objects in the host's own code.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "pdf/cos_document.h"
#include "tezra/host/objects.h"

namespace host {

CosType TypeOf(QPDFObjectHandle object);

// Raises kErrorWrongObjectType unless the object has that type.
void RequireType(const QPDFObjectHandle& object, CosType expected);

// As ObjectOf, but raises unless the object has that type.
QPDFObjectHandle ObjectOf(CosObj handle, CosType type);

// An atom as libqpdf spells names and keys, with a slash in front.
std::string NameOf(QSAtom atom);

// The value of an integer or real; raises for other objects. Unlike libqpdf's own getters, this
// does not depend on the locale.
double NumericValueOf(QPDFObjectHandle number);

// A real with the fewest digits that read back as this value.
QPDFObjectHandle RealOf(QSFixed value);

// Raises kErrorDamagedDocument when the data cannot be had in that form.
std::string StreamDataOf(QPDFObjectHandle stream, CosStreamForm form);
// Gives the stream these bytes as its decoded data, stored deflated.
void ReplaceStreamDataDeflated(QPDFObjectHandle stream, const std::string& bytes);

// Answers whether an indirect object is to be left out of a copy.
using LeftOut = std::function<bool(QPDFObjectHandle&)>;

// See HostObjects_CopyObject. The indirect objects that `leftOut` picks become the null object in
// the copy.
QPDFObjectHandle DeepCopy(const QPDFObjectHandle& object, QPDF& target,
                          const LeftOut& leftOut = {});

}  // namespace host
