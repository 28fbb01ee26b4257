// Links and named destinations of pages that are copied from one document into another.
#pragma once

#include <vector>

#include "pdf/document.h"

namespace host {

// Makes the links of the copies lead where those of the originals, pages of `source`, led: to the
// copies. The source's named destinations of the copied pages come along, into the document's
// tree or dictionary as the source keeps them, under the name with a number after it, such as
// "intro-2", where the document has the name already. A link that leads to a page that was not
// copied is removed, and the removals are told in one line on standard error; a link that led
// nowhere in the source goes too, untold. `copies[i]` is the copy of `originals[i]`.
void CarryDestinations(PDDoc doc, PDDoc source, const std::vector<QPDFObjectHandle>& originals,
                       const std::vector<QPDFObjectHandle>& copies);

}  // namespace host
