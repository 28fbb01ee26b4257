// Answering dialogs without a display: each answer of the queue presses a button or fills the
// first field, and the dialog, what it lists and what was answered are reported in one line.
#include <glib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "core/report.h"
#include "gtk/dialog_records.h"
#include "tezra/unicode.h"
#include "viewer/answers.h"

namespace host {
namespace {

std::string Plain(std::u16string_view text) {
  std::string plain = ToUtf8(text);
  std::ranges::replace(plain, '\n', ' ');
  plain.erase(std::remove(plain.begin(), plain.end(), '&'), plain.end());
  return plain;
}

// Without widgets: the answer names a button, or else it is typed into the first field and the
// default button pressed; "=TEXT" only types TEXT, as a user's change of the field. An answer that
// names a disabled button is refused, as no one could press it. A dialog that stays open, or that
// refused an answer, takes the next answer, then Cancel.
_t_WDGItem* FirstField(_t_WDGDialog& dialog) {
  for (const auto& item : dialog.items) {
    const bool field = item->kind == ItemKind::kEdit || item->kind == ItemKind::kPassword ||
                       item->kind == ItemKind::kText;
    if (field && item->shown && item->enabled) return item.get();
  }
  return nullptr;
}

_t_WDGItem* FindButton(_t_WDGDialog& dialog, std::string_view label) {
  for (const auto& item : dialog.items) {
    const bool button = item->kind == ItemKind::kButton || IsEnding(item->kind);
    if (button && item->shown &&
        g_ascii_strcasecmp(Plain(item->text).c_str(), std::string(label).c_str()) == 0) {
      return item.get();
    }
  }
  return nullptr;
}

_t_WDGItem* FindKind(_t_WDGDialog& dialog, ItemKind kind) {
  for (const auto& item : dialog.items) {
    if (item->kind == kind && item->shown && item->enabled) return item.get();
  }
  return nullptr;
}

// What the dialog shows for reading: its texts, and the rows of its list boxes.
std::string Labels(_t_WDGDialog& dialog) {
  std::string text;
  for (const auto& item : dialog.items) {
    if (!item->shown) continue;
    const bool shows = item->kind == ItemKind::kLabel || item->kind == ItemKind::kReadOnly;
    if (shows && !item->text.empty()) text += ": " + Plain(item->text);
    if (item->kind != ItemKind::kList || item->entries.empty()) continue;
    std::string rows;
    for (const auto& entry : item->entries) {
      if (!entry->separator) rows += (rows.empty() ? "" : ", ") + Plain(entry->text);
    }
    text += ": " + rows;
  }
  return text;
}

}  // namespace

void AnswerWithoutWidgets(_t_WDGDialog& dialog) {
  std::string line = "Dialog: " + Plain(dialog.title) + Labels(dialog);
  constexpr int kRounds = 32;
  for (int round = 0; !dialog.ended && round < kRounds; ++round) {
    // An answer that is neither a button nor text for a field is left for what asks next.
    std::optional<std::string> answer;
    _t_WDGItem* pressed = nullptr;
    if (const std::string* next = PeekAnswer()) {
      pressed = FindButton(dialog, *next);
      if (pressed && !pressed->enabled) {
        Report("tezra-host: the answer is a button that is disabled: " + Plain(pressed->text));
        TakeAnswer();
        continue;
      }
      if (pressed || FirstField(dialog)) answer = TakeAnswer();
    }
    if (answer && !pressed) {
      _t_WDGItem* field = FirstField(dialog);
      const bool typeOnly = answer->starts_with('=');
      field->text = FromUtf8(typeOnly ? answer->substr(1) : *answer);
      field->selectionStart = field->selectionEnd = 0;
      if (typeOnly) {
        Notify(*field, kWDGUserChanged);
        continue;
      }
    }
    const bool retry = round > 0 && !answer;
    if (!pressed) pressed = FindKind(dialog, retry ? ItemKind::kCancel : ItemKind::kDefault);
    if (!pressed) break;
    if (_t_WDGItem* field = FirstField(dialog)) {
      line += field->kind == ItemKind::kPassword ? " [(hidden)]"
              : field->kind == ItemKind::kText   ? ""
                                                 : " [" + Plain(field->text) + "]";
    }
    line += " -> " + Plain(pressed->text);
    Notify(*pressed, kWDGUserChanged);
    // What a dialog that stays open shows then.
    if (!dialog.ended) line += " (open" + Labels(dialog) + ")";
  }
  Report(line);
  if (!dialog.ended) dialog.ended = 0;
}

}  // namespace host
