// Content streams made from text, form XObjects made from content streams and back, and byte
// strings stored as strings or, when long, as compressed streams. Host errors pass to the caller.
#pragma once

#include <string_view>
#include <vector>

#include "tezra/host/objects.h"

// An indirect content stream of the text, with a box ([0 0 100 100] when none is given) and
// resources that name the PDF procedure set, which `resources` gets when it is not null. Compressed
// when asked and longer than 300 bytes.
CosObj PKCreateStreamFromString(CosDoc document, std::string_view text, const QSFixedRect* box,
                                CosObj* resources, bool compress);
// The same for the texts joined, each followed by a line end when asked. The texts end at the first
// empty one.
CosObj PKCreateStreamFromStringArray(CosDoc document, const std::vector<std::string_view>& texts,
                                     const QSFixedRect* box, CosObj* resources, bool lineEnds,
                                     bool compress);

// Makes a content stream a form XObject: the stream itself when asked to change it in place, else a
// copy in its document. A given matrix applies after the one the form has; the form keeps its own
// when none is given. A box replaces the form's. The null object stays the null object.
CosObj PKStreamToXObject(CosObj stream, const QSFixedMatrix* matrix, const QSFixedRect* box,
                         bool inPlace);
// A new content stream that draws the form, under a matrix when one is given, as its XObject
// "FRM".
CosObj PKXObjectToStream(CosObj form, const QSFixedMatrix* matrix, const QSFixedRect* box);

// The null object for no bytes, a direct string for up to `threshold` and at most 65535 of them,
// and an indirect compressed stream for more.
CosObj PICosObjStringOrStream(CosDoc document, std::string_view bytes, uint32_t threshold);
