// The words of pages, as the host's own code uses them.
#pragma once

#include <string>
#include <vector>

#include "pdf/document.h"
#include "tezra/host/documents.h"

struct _t_PDWord {
  std::u16string text;
  std::u16string stripped;
  uint16_t attributes = 0;
  QSFixedQuad quad;
  int32_t position = 0;
};

namespace host {

// A page's words in reading order, as the document now is.
std::vector<_t_PDWord> ReadWords(PDDoc doc, int32_t number);

}  // namespace host
