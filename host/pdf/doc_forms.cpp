// What a document's interactive form holds, as permission questions about templates need it.
#include <algorithm>

#include "pdf/document.h"
#include "pdf/name_tree.h"
#include "pdf/walk.h"
#include "tezra/host/auxiliary.h"

namespace host {

int32_t HostAuxiliary_QueryDocForms(PDDoc doc) {
  // Templates are named pages: visible ones under "Pages", hidden ones under "Templates".
  size_t templates = 0;
  for (const char* key : {"/Pages", "/Templates"})
    templates += EntriesOf(NameTreeOf(doc, key)).size();
  const bool form = ValueAt(CatalogOf(doc), "/AcroForm").isDictionary();
  const DocFormsLevel level = templates > 0 ? DocFormsLevel::kTemplates
                              : form        ? DocFormsLevel::kFields
                                            : DocFormsLevel::kNone;
  const auto count = static_cast<uint32_t>(std::min<size_t>(templates, 0xFFFF));
  return static_cast<int32_t>(static_cast<uint32_t>(level) << 16 | count);
}

}  // namespace host
