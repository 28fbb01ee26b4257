// The ranges of a document's page labels, as its /PageLabels number tree keeps them.
#pragma once

#include <cstdint>
#include <map>
#include <qpdf/QPDFObjectHandle.hh>

#include "tezra/types.h"

namespace host {

// Each range's label dictionary by the index of the page that starts it.
using LabelRanges = std::map<long long, QPDFObjectHandle>;

// Whatever can be read of the tree, which may be damaged; nothing where the document has none.
// Good until the document next changes.
const LabelRanges& LabelRangesOf(PDDoc doc);
// Writes the tree anew as one flat list of these ranges.
void SetLabelRanges(PDDoc doc, const LabelRanges& ranges);

}  // namespace host
