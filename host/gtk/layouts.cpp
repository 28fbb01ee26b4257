// Reading the dialog layouts that plug-ins carry as text.
//
// A row is `ID KIND LEFT TOP RIGHT BOTTOM [KEY]`: the id a number or a four-character code in
// apostrophes, the rectangle in pixels, and the key of a localised text in the plug-in's strings.
// The row of the id 0 and kind `dialog` gives the dialog's size and title. '#' starts a comment.
// A `multilist` is a list box in which several entries are selected at once.
#include <algorithm>
#include <charconv>
#include <sstream>

#include "core/error.h"
#include "core/local_strings.h"
#include "gtk/dialog_model.h"

namespace host {
namespace {

struct KindName {
  std::string_view name;
  ItemKind kind;
};

constexpr KindName kKinds[] = {
    {"root", ItemKind::kRoot},      {"group", ItemKind::kGroup},
    {"frame", ItemKind::kFrame},    {"label", ItemKind::kLabel},
    {"edit", ItemKind::kEdit},      {"password", ItemKind::kPassword},
    {"text", ItemKind::kText},      {"readonly", ItemKind::kReadOnly},
    {"button", ItemKind::kButton},  {"default", ItemKind::kDefault},
    {"cancel", ItemKind::kCancel},  {"check", ItemKind::kCheck},
    {"radio", ItemKind::kRadio},    {"list", ItemKind::kList},
    {"popup", ItemKind::kPopup},    {"editpopup", ItemKind::kEditPopup},
    {"user", ItemKind::kUser},      {"tree", ItemKind::kHierarchy},
    {"multilist", ItemKind::kList},
};

// The rest of the line after the fields read so far, without white space around it.
std::string Rest(std::istringstream& fields) {
  std::string rest;
  std::getline(fields, rest);
  const auto first = rest.find_first_not_of(" \t");
  if (first == rest.npos) return {};
  return rest.substr(first, rest.find_last_not_of(" \t\r") - first + 1);
}

std::optional<WDGItemID> ReadId(std::istringstream& fields) {
  fields >> std::ws;
  if (fields.peek() == '\'') {
    fields.get();
    std::string code;
    std::getline(fields, code, '\'');
    if (code.size() != 4) return std::nullopt;
    uint32_t id = 0;
    for (const char c : code) id = id << 8 | static_cast<unsigned char>(c);
    return static_cast<WDGItemID>(id);
  }
  std::string word;
  fields >> word;
  WDGItemID id = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), id);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return id;
}

}  // namespace

std::unique_ptr<_t_WDGDialog> ReadLayout(std::string_view name, std::string_view layout,
                                         ResourceModule strings) {
  auto dialog = std::make_unique<_t_WDGDialog>();
  dialog->name = name;
  std::istringstream lines{std::string(layout)};
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    const auto bad = [&] {
      Raise(kErrorBadParameter, "The dialog layout " + std::string(name) +
                                    " cannot be read at row " + std::to_string(number) + ".");
    };
    const auto start = line.find_first_not_of(" \t");
    if (start == line.npos || line[start] == '#') continue;
    std::istringstream fields(line);
    const auto id = ReadId(fields);
    std::string kindName;
    WDGRect bounds;
    fields >> kindName >> bounds.left >> bounds.top >> bounds.right >> bounds.bottom;
    if (!id || !fields || bounds.right < bounds.left || bounds.bottom < bounds.top) bad();
    const std::string key = Rest(fields);
    std::u16string text;
    if (!key.empty()) {
      const std::u16string* found = FindLocalString(strings, key);
      if (!found) bad();
      text = *found;
    }
    if (kindName == "dialog") {
      dialog->bounds = bounds;
      dialog->title = text;
      dialog->minWidth = bounds.right - bounds.left;
      dialog->minHeight = bounds.bottom - bounds.top;
      continue;
    }
    const auto kind = std::ranges::find(kKinds, kindName, &KindName::name);
    if (kind == std::end(kKinds)) bad();
    dialog->items.push_back(
        std::make_unique<_t_WDGItem>(_t_WDGItem{.dialog = dialog.get(),
                                                .id = *id,
                                                .kind = kind->kind,
                                                .bounds = bounds,
                                                .text = text,
                                                .several = kindName == "multilist"}));
  }
  return dialog;
}

}  // namespace host
