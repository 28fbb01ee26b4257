// Asks the registered commands what a window's message bar is to show.
//
// The bar is written to standard error whenever what it shows changes. Without a display, the next
// queued answer that names one of its choices makes that choice.
#include "viewer/message_bar.h"

#include <glib.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/cabinet.h"
#include "core/report.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"
#include "viewer/answers.h"
#include "viewer/menus.h"
#include "viewer/window.h"

namespace host {
namespace {

struct Shown {
  MessageBar bar;
  std::string line;
};

std::map<QVDoc, Shown> s_bars;
std::set<QVDoc> s_noted;

std::string TextAt(const Cabinet& props, const char* key) {
  const auto* text = props.Find<BoxedText>(key);
  return text ? Utf8Of(text->get()) : "";
}

// The bar that the command asks for, if it asks for one.
std::optional<std::pair<uint32_t, MessageBar>> AskFor(QVCommand command, PDDoc doc) {
  const QVCommandHandlerRec& handler = HandlerOf(command);
  if (!handler.getProps) return std::nullopt;
  Cabinet props;
  SetCommandDocument(command, doc);
  const auto error = Try([&] { handler.getProps(command, &props); });
  SetCommandDocument(command, nullptr);
  const auto* isItem = props.Find<bool>(kMessageBarItemKey);
  const auto* isActive = props.Find<bool>(kMessageBarActiveKey);
  if (error || !isItem || !*isItem || !isActive || !*isActive) return std::nullopt;

  const auto* priority = props.Find<uint32_t>(kMessageBarPriorityKey);
  const auto* toolBar = props.Find<QSAtom>(kMessageBarToolBarKey);
  return std::pair(
      priority ? *priority : 0,
      MessageBar{command, TextAt(props, kMessageBarDescriptionKey),
                 TextAt(props, kMessageBarInstructionsKey),
                 toolBar ? HostApplication_GetToolBarByName(HostKernel_AtomToString(*toolBar), "")
                         : nullptr});
}

// The choice that the next answer names, taken from the queue; null if it names none.
std::optional<MessageBarChoice> AnsweredChoice(const MessageBar& bar) {
  const std::string* answer = PeekAnswer();
  if (!answer) return std::nullopt;
  for (MessageBarChoice& choice : ChoicesOf(bar)) {
    if (g_ascii_strcasecmp(choice.label.c_str(), answer->c_str()) != 0) continue;
    TakeAnswer();
    return choice;
  }
  return std::nullopt;
}

std::string LineOf(QVDoc window, const MessageBar& bar) {
  std::string line = "Message bar of " + TitleOf(window) + ": " + bar.description;
  if (!bar.instructions.empty()) line += ' ' + bar.instructions;
  if (const std::string labels = bar.toolBar ? VisibleLabels(bar.toolBar) : ""; !labels.empty()) {
    line += " [" + labels + ']';
  }
  return line;
}

}  // namespace

std::vector<MessageBarChoice> ChoicesOf(const MessageBar& bar) {
  std::vector<MessageBarChoice> choices;
  if (!bar.toolBar) return choices;
  for (const QVToolButton button : std::vector(bar.toolBar->buttons)) {
    if (!IsVisible(button)) continue;
    if (!button->menu) {
      if (!button->label.empty()) choices.push_back({button->label, button});
      continue;
    }
    PrepareMenu(button->menu);
    for (const QVMenuItem item : button->menu->items) {
      if (!item->submenu && IsEnabled(item)) choices.push_back({item->title, button, item});
    }
  }
  return choices;
}

void Choose(const MessageBarChoice& choice) {
  if (choice.item) {
    HostApplication_ExecuteMenuItem(choice.item);
  } else {
    PressToolButton(choice.button);
  }
}

const MessageBar* MessageBarOf(QVDoc window) {
  const auto found = s_bars.find(window);
  return found != s_bars.end() && IsOpen(window) ? &found->second.bar : nullptr;
}

bool IsMessageBarToolBar(QVToolBar toolBar) {
  return std::ranges::any_of(std::vector(RegisteredCommands()), [&](QVCommand command) {
    const QVCommandHandlerRec& handler = HandlerOf(command);
    Cabinet props;
    if (!handler.getProps || Try([&] { handler.getProps(command, &props); })) return false;
    const auto* isItem = props.Find<bool>(kMessageBarItemKey);
    const auto* name = props.Find<QSAtom>(kMessageBarToolBarKey);
    return isItem && *isItem && name && HostKernel_AtomToString(*name) == Deref(toolBar).name;
  });
}

// The command of the highest priority that asks for a bar shows its own.
void HostShell_UpdateDocStatus(QVDoc window) {
  std::optional<std::pair<uint32_t, MessageBar>> best;
  for (const QVCommand command : std::vector(RegisteredCommands())) {
    auto asked = AskFor(command, Live(window).doc);
    if (asked && (!best || asked->first > best->first)) best = std::move(asked);
  }
  if (!best) {
    // Without a command to explain it, the viewer says what it was told.
    if (s_bars.erase(window) > 0) {
      Report("Message bar of " + TitleOf(window) + " closed");
    } else if (s_noted.insert(window).second) {
      Report("Status: " + TitleOf(window) + ": scripts of this document are disabled");
    }
    return;
  }
  std::string line = LineOf(window, best->second);
  Shown& shown = s_bars[window];
  shown.bar = std::move(best->second);
  if (line == shown.line) return;
  shown.line = line;
  const auto chosen = AnsweredChoice(shown.bar);
  Report(chosen ? line + " -> " + chosen->label : line);
  if (chosen) Choose(*chosen);
}

}  // namespace host
