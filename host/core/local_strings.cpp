// Reads a module's string dictionaries once, and looks keys up in them.
#include "core/local_strings.h"

#include <clocale>
#include <map>

#include "core/cabinet_format.h"
#include "core/error.h"
#include "core/report.h"
#include "core/resources.h"
#include "tezra/host/data.h"
#include "tezra/host/shell.h"
#include "tezra/unicode.h"

namespace host {
namespace {

using Dictionary = std::map<std::string, std::u16string, std::less<>>;

// Looks up texts by key in two layers: those added at run time, which hold for every module, and
// behind them each module's own dictionaries. A module is read at the first lookup that the added
// texts do not answer, and is then kept in `s_modules`. Forgetting the added texts uncovers the
// module's own again.
Dictionary s_added;
std::map<ResourceModule, Dictionary> s_modules;

Dictionary ReadDictionaries(ResourceModule module) {
  Dictionary dictionary;
  const auto add = [&](std::string_view key, CabinetValue value) {
    const auto* text = std::get_if<BoxedText>(&value);
    // emplace keeps the entry that is there, so of two with the same key the first read wins.
    if (text) dictionary.emplace(key, std::move(text->get()->units));
    return text != nullptr;
  };
  for (const uint32_t id : ResourceIds(module, kStringDictionaryType)) {
    TryAndReport([&] {
      ParseAssignments(ReadResource(module, kStringDictionaryType, id).value_or(""),
                       "string dictionary " + std::to_string(id), "KEY=VALUE", add);
    });
  }
  return dictionary;
}

const std::u16string* Find(const Dictionary& dictionary, std::string_view key) {
  const auto entry = dictionary.find(key);
  return entry != dictionary.end() ? &entry->second : nullptr;
}

}  // namespace

const std::u16string* FindLocalString(ResourceModule module, std::string_view key) {
  if (const auto* added = Find(s_added, key)) return added;
  auto known = s_modules.find(module);
  // A module without dictionaries is kept too, as an empty one, and so is not searched again.
  if (known == s_modules.end()) known = s_modules.emplace(module, ReadDictionaries(module)).first;
  return Find(known->second, key);
}

void HostShell_GetLocalString(ResourceModule module, const char* key, QSText text) {
  // An unknown key leaves the text as it was.
  if (const auto* units = FindLocalString(module, &Deref(key))) SetUnits(text, *units);
}

void HostShell_AddLocalString(const char* key, const char* text) {
  // Replaces a text added earlier for the same key.
  s_added[&Deref(key)] = FromUtf8(&Deref(text));
}

void ForgetAddedLocalStrings() { s_added.clear(); }

const char* HostShell_GetDecimalSeparator() { return std::localeconv()->decimal_point; }

void HostData_ApplyStringFilter(QSText text, int16_t mode) {
  // "Open" becomes "[Open]"; with mode 0, or when empty, the text stays unchanged.
  if (mode != 0 && !UnitsOf(text).empty()) SetUnits(text, u'[' + text->units + u']');
}

}  // namespace host
