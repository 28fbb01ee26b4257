// The dialog that lists the sites a document took data from, beside the address it now asks for.
#pragma once

#include <string>
#include <vector>

#include "tezra/host/documents.h"

// Only informs: it has an OK button and changes nothing. The texts are UTF-8.
void ShowEntryList(PDDoc document, const std::vector<std::string>& sites,
                   const std::string& address);
