// Editing script text in an item.
#include "ui/dialogs/script_text_item.h"

#include <algorithm>
#include <vector>

#include "foundation/alert.h"
#include "foundation/local_strings.h"
#include "foundation/unix/platform.h"
#include "plugin/scripts/script_store.h"
#include "ui/dialogs/response.h"
#include "ui/framework/suites.h"
#include "ui/framework/utils.h"

namespace {

// Gives a text item the habits of a code editor: indenting by lines, going to a line or a sought
// text, showing the caret's position and storing the selected script on Return or Enter. Track and
// Notify receive the events and pass them to these operations. The item itself holds the text,
// which is read afresh for each operation. Offsets count UTF-16 units, and lines count from 0
// inside and from 1 for the user.
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kIndent[] = u"    ";
constexpr int32_t kIndentSize = 4;

struct LineRange {
  int32_t start;
  int32_t end;  // At the line feed, or the text's end.
};

// The loop goes one step past the last unit to close the final line. "ab\ncd" gives {0,2} and
// {3,5}, "ab\n" gives {0,2} and {3,3}, and an empty text still has the one line {0,0}.
std::vector<LineRange> BuildLineTable(const std::u16string& text) {
  std::vector<LineRange> lines;
  int32_t start = 0;
  for (int32_t i = 0; i <= static_cast<int32_t>(text.size()); ++i) {
    if (i == static_cast<int32_t>(text.size()) || text[static_cast<size_t>(i)] == kLineFeed) {
      lines.push_back({start, i});
      start = i + 1;
    }
  }
  return lines;
}

// Both ends count as inside, so a caret just before a line feed belongs to the line it ends. No
// offset fits two lines, as the next one starts at end + 1; an offset past the text gives -1.
int32_t FindLineIndex(const std::vector<LineRange>& lines, int32_t offset) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].start <= offset && offset <= lines[i].end) return static_cast<int32_t>(i);
  }
  return -1;
}

// Stops at four spaces, at the line's end or at the first other character, so a tab is never
// counted.
int32_t CountLeadingSpaces(const std::u16string& text, const LineRange& line) {
  int32_t count = 0;
  while (count < kIndentSize && line.start + count < line.end &&
         text[static_cast<size_t>(line.start + count)] == u' ') {
    ++count;
  }
  return count;
}

std::string Format(StrIDS id, int32_t value) {
  std::string format = LocalText(id);
  const auto at = format.find("%d");
  if (at != format.npos) format.replace(at, 2, std::to_string(value));
  return format;
}

// The question's label cannot give the field a key, so its marker ("&L") would show as text; a
// doubled marker stands for itself.
std::u16string WithoutMnemonicMarker(std::u16string_view label) {
  std::u16string text;
  for (size_t i = 0; i < label.size(); ++i) {
    // "&Line" becomes "Line" and "A&&B" becomes "A&B"; a lone marker at the very end is kept.
    if (label[i] == u'&' && i + 1 < label.size()) ++i;
    text += label[i];
  }
  return text;
}

}  // namespace

// Either item may be missing: without a text item there is nothing to set up, and without a status
// item no position is shown.
CJSEditTextItem::CJSEditTextItem(WDGItem text, QVDoc window, WDGItem status)
    : BaseWDGItem(text, nullptr), window_(window), status_(status) {
  if (!text) return;
  getWDGItem()->SetSelectionRange(text, 0, 0);
  getWDGItem()->SetMaxTextLength(text, kScriptTextLimit);
}

std::u16string CJSEditTextItem::Text() const { return WDGUtils::GetQSText(handle()).Units(); }

// Line ends are normalised before the length is measured, so the limit applies to what is really
// stored. A text that is too long leaves the item as it was.
bool CJSEditTextItem::miSetText(QSConstText text, StrIDS alert) {
  CQSText copy(text);
  copy.normalizeEndOfLineFast();
  if (copy.charLen() > static_cast<size_t>(kScriptTextLimit)) {
    CQVAlertEx(window_).IDisplay(AlertIcon::kStop, AlertButtons::kOk, alert);
    return false;
  }
  getWDGItem()->SetTextW(handle(), copy.Units().c_str());
  return true;
}

void CJSEditTextItem::GetItemSelectionRange(int32_t& start, int32_t& end) const {
  getWDGItem()->GetSelectionRange(handle(), &start, &end);
  // Callers subtract and compare the two ends, so they rely on start never exceeding end.
  if (start > end) std::swap(start, end);
}

void CJSEditTextItem::CalculatePos(int32_t& line, int32_t& column) const {
  const std::u16string text = Text();
  int32_t start = 0;
  int32_t end = 0;
  GetItemSelectionRange(start, end);
  line = column = 0;
  for (int32_t i = 0; i < end && i < static_cast<int32_t>(text.size()); ++i) {
    if (text[static_cast<size_t>(i)] == kLineFeed) {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
}

void CJSEditTextItem::UpdatePositionStatus() {
  if (!status_) return;
  int32_t line = 0;
  int32_t column = 0;
  CalculatePos(line, column);
  const std::string position = Format(IDS_LINE_STR, line + 1) + Format(IDS_COLUMN_STR, column + 1);
  WDGUtils::SetQSText(status_, CQSText::FromUtf8(position).get());
}

// Takes a line counted from 0 and selects it without its line feed. A line outside the text puts
// the caret at the text's end.
void CJSEditTextItem::SelectLine(int32_t line) {
  const std::u16string text = Text();
  const auto lines = BuildLineTable(text);
  const LineRange range =
      line >= 0 && static_cast<size_t>(line) < lines.size()
          ? lines[static_cast<size_t>(line)]
          : LineRange{static_cast<int32_t>(text.size()), static_cast<int32_t>(text.size())};
  getWDGItem()->Activate(handle(), true);
  getWDGItem()->SetSelectionRange(handle(), range.start, range.end);
  UpdatePositionStatus();
}

void CJSEditTextItem::Goto() {
  CQSText title;
  title.set(IDS_GOTO_TITLE);
  CQSText localised;
  localised.set(IDS_LINENO_STR);
  const CQSText question(WithoutMnemonicMarker(localised.Units()));
  const CQSText empty(std::u16string_view{});
  CQSText answer;
  // The request only points into these strings, so they must stay alive until the dialog returns.
  const ResponseRequest request{
      .title = title.get(), .question = question.get(), .defaultAnswer = empty.get()};
  if (!WDGDisplayResponse(request, answer) || answer.charLen() == 0) return;
  const int32_t value = answer.valueAsQSInt32();
  // "12" selects the line at index 11, whereas "0" is looked for as text.
  if (value >= 1) return SelectLine(value - 1);
  // Anything else is sought as text after the selection.
  const std::u16string text = Text();
  int32_t start = 0;
  int32_t end = 0;
  GetItemSelectionRange(start, end);
  const std::u16string sought = answer.Units();
  // Starting at the selection's end lets a repeated search move on to the next match. It does not
  // go round to the beginning.
  const size_t found = text.find(sought, static_cast<size_t>(end));
  if (found == text.npos) return;
  getWDGItem()->Activate(handle(), true);
  getWDGItem()->SetSelectionRange(handle(), static_cast<int32_t>(found),
                                  static_cast<int32_t>(found + sought.size()));
  UpdatePositionStatus();
}

// Every line that holds an end of the selection is indented by four spaces, or loses up to four
// leading spaces. With only a caret, Tab inserts at the caret and Shift-Tab only moves it back.
void CJSEditTextItem::Indent(bool outdent) {
  const std::u16string text = Text();
  int32_t s = 0;
  int32_t e = 0;
  GetItemSelectionRange(s, e);
  const auto lines = BuildLineTable(text);
  const int32_t first = FindLineIndex(lines, s);
  // A selection that ends at the very start of a line takes in that line too: in "ab\ncd", 0 to 3
  // indents both lines.
  const int32_t last = FindLineIndex(lines, e);
  if (first < 0 || last < 0) return;
  const bool caret = s == e;
  std::u16string result =
      text.substr(0, static_cast<size_t>(lines[static_cast<size_t>(first)].start));
  int32_t shift = 0;  // Units inserted, negative when removed, on a single line.
  for (int32_t i = first; i <= last; ++i) {
    const LineRange& line = lines[static_cast<size_t>(i)];
    const std::u16string body =
        text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.end - line.start));
    if (!outdent && caret) {
      result += body.substr(0, static_cast<size_t>(s - line.start)) + kIndent +
                body.substr(static_cast<size_t>(s - line.start));
      shift = kIndentSize;
    } else if (!outdent) {
      result += kIndent + body;
      shift = kIndentSize;
    } else if (caret) {
      result += body;
      // The text stays as it is; the caret moves back by up to four units but not past the line's
      // start.
      shift = -std::min(kIndentSize, s - line.start);
    } else {
      const int32_t removed = CountLeadingSpaces(text, line);
      result += body.substr(static_cast<size_t>(removed));
      shift = -removed;
    }
    // The table leaves line feeds out, so each is put back here, except after a last line that has
    // none.
    if (line.end < static_cast<int32_t>(text.size())) result += kLineFeed;
  }
  const LineRange& end = lines[static_cast<size_t>(last)];
  // The rest begins after the line feed that the loop has already written.
  if (end.end + 1 < static_cast<int32_t>(text.size())) {
    result += text.substr(static_cast<size_t>(end.end + 1));
  }
  // Tested before the item is touched, so a refused indent changes neither text nor selection.
  if (result.size() > static_cast<size_t>(kScriptTextLimit)) {
    CQVAlertEx(window_).IDisplay(AlertIcon::kStop, AlertButtons::kOk, IDS_CONSOLE_EDITOR_FULL);
    return;
  }
  if (result != text) getWDGItem()->SetTextW(handle(), result.c_str());
  if (first != last) {
    // Indenting adds and removes no line feeds, so the old line indexes still fit the new table.
    const auto changed = BuildLineTable(result);
    getWDGItem()->SetSelectionRange(handle(), changed[static_cast<size_t>(first)].start,
                                    changed[static_cast<size_t>(last)].end);
    return;
  }
  const int32_t lineStart = lines[static_cast<size_t>(first)].start;
  // Keeps the selection from slipping into the line above. With a line start of 10, a selection of
  // 11 to 16 and three spaces removed, the start would be 8 and is held at 10, while the end
  // becomes 13.
  const int32_t floor = !outdent && caret ? s + kIndentSize : lineStart;
  getWDGItem()->SetSelectionRange(handle(), std::max(s + shift, floor), std::max(e + shift, floor));
}

void CJSEditTextItem::FileSelection() {
  const std::u16string text = Text();
  int32_t s = 0;
  int32_t e = 0;
  GetItemSelectionRange(s, e);
  std::u16string script;
  if (s != e) {
    script = text.substr(static_cast<size_t>(s), static_cast<size_t>(e - s));
  } else {
    // The search starts before the caret, because a line feed at the caret ends the current line.
    // In "ab\ncd" a caret at 2 yields "ab". At offset 0 there is nothing to search, and s - 1
    // would wrap around.
    const size_t before = s > 0 ? text.rfind(kLineFeed, static_cast<size_t>(s - 1)) : text.npos;
    const size_t start = before == text.npos ? 0 : before + 1;
    const size_t end = std::min(text.find(kLineFeed, start), text.size());
    script = text.substr(start, end - start);
  }
  StoreConsoleInput(script);
  getWDGItem()->SetSelectionRange(handle(), s, e);
}

bool CJSEditTextItem::Track(WDGTracker tracker) {
  const WDGTrackerSuite* trackers = getWDGTracker();
  const bool key = trackers->GetAction(tracker) == kWDGKeyStroke;
  const int32_t virtualKey = key ? trackers->GetVirtualKey(tracker) : 0;
  bool handled = false;
  if (virtualKey == kWDGKeyTab) {
    Indent(trackers->TestModifier(tracker, kWDGModifierShift));
    handled = true;
  } else if (virtualKey == kWDGKeyReturn || virtualKey == kWDGKeyEnter) {
    // Stores the script but leaves the key unhandled in the answer, unlike Tab; the base class
    // does not see it either.
    FileSelection();
  } else {
    handled = BaseWDGItem::Track(tracker);
  }
  // Runs after whichever branch was taken, since each may have moved the caret.
  UpdatePositionStatus();
  return handled;
}

void CJSEditTextItem::Notify(WDGNotifier notifier) {
  if (IsNotification(notifier, kWDGSelectionChanged) ||
      IsNotification(notifier, kWDGIntermediateChanged)) {
    UpdatePositionStatus();
  } else if (IsNotification(notifier, kWDGPrePaste)) {
    int32_t s = 0;
    int32_t e = 0;
    GetItemSelectionRange(s, e);
    const size_t pasted = mdGetClipboardTextLen();
    // The paste replaces the selection, so its length is taken off first: 10 units with 4 selected
    // and 7 pasted make 13.
    if (Text().size() - static_cast<size_t>(e - s) + pasted >
        static_cast<size_t>(kScriptTextLimit)) {
      CQVAlertEx(window_).IDisplay(AlertIcon::kStop, AlertButtons::kOk, IDS_CONSOLE_EDITOR_FULL);
    }
  }
}

// Files the text as a console script; the answer is true whatever the store does.
bool StoreConsoleInput(const std::u16string& script) {
  CScriptStore store;
  store.storeScript(CQSText(script), u"Exec", u"Console", ScriptType::kConsole);
  return true;
}
