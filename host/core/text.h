// Text objects, as the rest of the host makes and reads them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "core/encodings.h"
#include "tezra/types.h"

struct _t_QSTextRec {
  std::u16string units;
  host::LanguageTag tag;
  // The byte forms that plug-ins have borrowed since the last change; see SetUnits.
  mutable std::map<std::variant<HostEncoding, HostScript>, std::string> lent;
};

namespace host {

// A new text, which its owner destroys with HostData_DestroyText.
QSText NewText(std::u16string_view units);

// Replaces a text's contents; raises for null.
void SetUnits(QSText text, std::u16string units);

// Null reads as empty. The view is terminated, and valid until the text changes.
std::u16string_view UnitsOf(QSConstText text);
std::string Utf8Of(QSConstText text);

}  // namespace host
