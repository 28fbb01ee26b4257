// The widgets of dialogs: a GtkDialog whose GtkFixed holds each item at its rectangle.
//
// Items tell their plug-in only of what the user did; changes made through the suites are not
// reported back. Offsets that plug-ins see are UTF-16 units, GTK's are characters.
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <map>

#include "core/error.h"
#include "gtk/dialog_model.h"
#include "gtk/gui.h"
#include "gtk/quiet.h"
#include "tezra/unicode.h"
#include "viewer/editor_font.h"

namespace host::widgets {
namespace {

// Where an item's widget sits: in which fixed area, and that area's origin in dialog units.
struct Placement {
  // The GtkFixed that holds the widget, either the dialog's own area or the widget of a root or
  // group item.
  GtkWidget* area;
  // Place subtracts this origin from the item's bounds. An item whose left is 30, in a root whose
  // left is 10, goes to x 20 of the root's area.
  int32_t left;
  int32_t top;
};

// Placements are keyed by the record's address, so an entry must go before its record does, or a
// later record at the same address would inherit it; both Destroy functions see to that. The map
// itself is left on the heap, so no destructor runs for it at exit.
std::map<const _t_WDGItem*, Placement>& Placements() {
  static auto& placements = *new std::map<const _t_WDGItem*, Placement>;
  return placements;
}

std::string Mnemonic(std::u16string_view title) { return GtkMnemonic(ToUtf8(title)); }

// True for the low half of a surrogate pair whose high half comes right before it. In D83D DE00
// index 1 is a second half; a lone DE00 is not, and so counts as a character of its own.
bool IsSecondHalf(const std::u16string& text, size_t i) {
  return i > 0 && (text[i] & 0xFC00) == 0xDC00 && (text[i - 1] & 0xFC00) == 0xD800;
}

// Offsets between UTF-16 units and characters of the same text.
int32_t CharactersOf(const std::u16string& text, int32_t units) {
  // For the units a, D83D, DE00, b, offset 3 gives 2 characters, and so does offset 2, which lies
  // inside the pair. Negative offsets give 0 and offsets past the end give the length of the text.
  int32_t characters = 0;
  for (size_t i = 0; i < static_cast<size_t>(std::max(units, 0)) && i < text.size(); ++i) {
    if (!IsSecondHalf(text, i)) ++characters;
  }
  return characters;
}

// The reverse of CharactersOf: it stops at the unit where the character of that number starts. In
// a, D83D, DE00, b, character 2 starts at unit 3. A number past the end, or a negative one, gives
// the size of the text.
int32_t UnitsOf(const std::u16string& text, int32_t characters) {
  size_t units = 0;
  for (int32_t seen = 0; units < text.size(); ++units) {
    // The test for a second half comes first, so that the low half of a pair does not advance the
    // count.
    if (!IsSecondHalf(text, units) && seen++ == characters) break;
  }
  return static_cast<int32_t>(units);
}

bool IsTextView(const _t_WDGItem& item) {
  return item.kind == ItemKind::kText || item.kind == ItemKind::kReadOnly;
}

// The kinds whose content is a GtkEntry. An edit pop-up is both this and IsPopup: its text goes
// through the content, its rows through the combo box in the widget.
bool IsEntry(const _t_WDGItem& item) {
  return item.kind == ItemKind::kEdit || item.kind == ItemKind::kPassword ||
         item.kind == ItemKind::kEditPopup;
}

bool IsPopup(const _t_WDGItem& item) {
  return item.kind == ItemKind::kPopup || item.kind == ItemKind::kEditPopup;
}

// Valid just for the kinds that IsTextView accepts, since the cast needs a GtkTextView as the
// content.
GtkTextBuffer* BufferOf(const _t_WDGItem& item) {
  return gtk_text_view_get_buffer(GTK_TEXT_VIEW(item.content));
}

// Walks from the widget up through its parents, because the focus can sit deeper than the widget
// an item was placed with, as a text view does inside its scrolled window. The innermost match
// wins, so an item in a root's area is found before the root. Null when the widget belongs to no
// item.
_t_WDGItem* ItemOfWidget(_t_WDGDialog& dialog, GtkWidget* widget) {
  for (; widget; widget = gtk_widget_get_parent(widget)) {
    for (const auto& item : dialog.items) {
      if (item->widget == widget || item->content == widget) return item.get();
    }
  }
  return nullptr;
}

// The first match in the order of the items decides, so of two default buttons the earlier one is
// the dialog's default.
_t_WDGItem* FindKind(_t_WDGDialog& dialog, ItemKind kind) {
  for (const auto& item : dialog.items) {
    if (item->kind == kind) return item.get();
  }
  return nullptr;
}

// Signals, each an entry from GTK; what they call catches everything.

void Clicked(GtkButton*, gpointer item) {
  // TakeWayOut also arrives here, through gtk_button_clicked, so Ctrl+Return tells the plug-in the
  // same as a press of the button.
  if (!Quiet::Active()) Notify(*static_cast<_t_WDGItem*>(item), kWDGUserChanged);
}

void Toggled(GtkToggleButton* button, gpointer data) {
  auto& item = *static_cast<_t_WDGItem*>(data);
  // The record follows the button even while Quiet is active, and also for a radio button that GTK
  // turns off because another of its group was chosen.
  item.value = gtk_toggle_button_get_active(button);
  // Choosing a radio button toggles two of them, the old one off and the new one on; reporting
  // just the one that is now on gives a single notification. A check box reports both directions.
  if (!Quiet::Active() && (item.kind == ItemKind::kCheck || item.value)) {
    Notify(item, kWDGUserChanged);
  }
}

// The sender stays untyped because the handler serves both entry fields and text buffers.
void Changed(gpointer, gpointer item) {
  if (!Quiet::Active()) Notify(*static_cast<_t_WDGItem*>(item), kWDGIntermediateChanged);
}

void MarkSet(GtkTextBuffer* buffer, GtkTextIter*, GtkTextMark* mark, gpointer item) {
  // The signal comes for the selection's other end and for further marks too. Answering for the
  // insertion mark alone keeps one move of the cursor from being told several times.
  if (!Quiet::Active() && mark == gtk_text_buffer_get_insert(buffer)) {
    Notify(*static_cast<_t_WDGItem*>(item), kWDGSelectionChanged);
  }
}

// GTK pastes in the signal's default handler, which runs after this one, so the procedure still
// finds the text and selection from before the paste.
void Pasting(GtkTextView*, gpointer item) { Notify(*static_cast<_t_WDGItem*>(item), kWDGPrePaste); }

void SelectionChanged(GtkTreeSelection*, gpointer item) {
  if (!Quiet::Active()) Notify(*static_cast<_t_WDGItem*>(item), kWDGUserChanged);
}

void RowActivated(GtkTreeView*, GtkTreePath*, GtkTreeViewColumn*, gpointer item) {
  Notify(*static_cast<_t_WDGItem*>(item), kWDGDoubleClicked);
}

// Offers the release of the mouse as a tracker without an action or key. The answer is dropped and
// false returned, so that the text view still gets the event and can finish its own selecting by
// mouse.
gboolean Released(GtkWidget*, GdkEventButton*, gpointer data) {
  auto& item = *static_cast<_t_WDGItem*>(data);
  Track(*item.dialog, &item, {.action = 0, .virtualKey = 0, .modifiers = 0});
  return false;
}

// With Shift held, Tab usually arrives as GDK_ISO_Left_Tab, so testing for GDK_Tab alone would
// miss the way back.
bool IsTabKey(guint keyval) {
  return keyval == GDK_Tab || keyval == GDK_ISO_Left_Tab || keyval == GDK_KP_Tab;
}

// Return and the keypad's Enter stay apart here. Keys without a case of their own give their
// Unicode character, such as 97 for a, or 0 when they have none, as with the arrow keys.
int32_t VirtualKey(guint keyval) {
  if (IsTabKey(keyval)) return kWDGKeyTab;
  switch (keyval) {
    case GDK_Return:
      return kWDGKeyReturn;
    case GDK_KP_Enter:
      return kWDGKeyEnter;
    case GDK_F1:
    case GDK_Help:
      return kWDGKeyHelp;
    default:
      return static_cast<int32_t>(gdk_keyval_to_unicode(keyval));
  }
}

// Ctrl+Return presses the default button that is shown and enabled, and Ctrl+Tab moves the focus
// on (Ctrl+Shift+Tab back), in every dialog, so that one whose text takes Return and Tab for
// itself can still be left by the keyboard. What they do never reaches the items.
bool TakeWayOut(GtkWidget* window, _t_WDGDialog& dialog, const GdkEventKey& event) {
  if ((event.state & GDK_CONTROL_MASK) == 0) return false;
  if (event.keyval == GDK_Return || event.keyval == GDK_KP_Enter) {
    const _t_WDGItem* ok = FindKind(dialog, ItemKind::kDefault);
    // Without a usable default button the key is not taken, so KeyPressed goes on to offer it to
    // the item and the dialog.
    if (!ok || !GTK_WIDGET_VISIBLE(ok->widget) || !GTK_WIDGET_IS_SENSITIVE(ok->widget)) {
      return false;
    }
    gtk_button_clicked(GTK_BUTTON(ok->widget));
    return true;
  }
  if (!IsTabKey(event.keyval)) return false;
  // Either sign is enough: the keysym of a shifted Tab, or the Shift state beside a plain one.
  const bool back = event.keyval == GDK_ISO_Left_Tab || (event.state & GDK_SHIFT_MASK) != 0;
  // Emitting the window's own signal leaves the choice of the next widget to GTK's focus chain,
  // which passes over widgets that cannot take the focus.
  g_signal_emit_by_name(window, "move-focus", back ? GTK_DIR_TAB_BACKWARD : GTK_DIR_TAB_FORWARD);
  return true;
}

// Runs before the window's default handler hands the key to the focused widget, and returning true
// keeps it from getting there. The ways out are tried first; then the focused item and the dialog
// may take the key; what nobody takes is left to GTK, such as typing or Return for the default
// button.
gboolean KeyPressed(GtkWidget* window, GdkEventKey* event, gpointer data) {
  auto& dialog = *static_cast<_t_WDGDialog*>(data);
  if (TakeWayOut(window, dialog, *event)) return true;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
  const WDGTrackerRec tracker{
      .action = kWDGKeyStroke,
      .virtualKey = VirtualKey(event->keyval),
      .modifiers = (event->state & GDK_SHIFT_MASK) != 0 ? kWDGModifierShift : 0U};
  // With no focus, or with the focus on a widget outside the items, Track gets null for the item.
  return Track(dialog, focus ? ItemOfWidget(dialog, focus) : nullptr, tracker);
}

// Reached by closing the window, and by Escape when nothing took the key, since GtkDialog turns
// Escape into a close. It ends the dialog with the cancel item's id, or 0 without such an item.
// Returning true keeps GTK from destroying the window, which is left to Destroy after Run has
// returned.
gboolean Closing(GtkWidget*, GdkEvent*, gpointer data) {
  auto& dialog = *static_cast<_t_WDGDialog*>(data);
  const _t_WDGItem* cancel = FindKind(dialog, ItemKind::kCancel);
  dialog.ended = cancel ? cancel->id : 0;
  return true;
}

gboolean Configured(GtkWidget*, GdkEventConfigure* event, gpointer data) {
  auto& dialog = *static_cast<_t_WDGDialog*>(data);
  const WDGRect now{event->x, event->y, event->x + event->width, event->y + event->height};
  const WDGRect before = dialog.bounds;
  // The record takes the new bounds before anyone is told, so a procedure that reads them while
  // being notified finds the current ones.
  dialog.bounds = now;
  // A change of size outranks a move, and an event that brings both is told as a change of bounds.
  // From {0, 0, 300, 200} to {40, 50, 340, 250} the size is still 300 by 200, so that is told as a
  // move.
  if (now.right - now.left != before.right - before.left ||
      now.bottom - now.top != before.bottom - before.top) {
    Notify(dialog, kWDGBoundsChanged);
  } else if (now != before) {
    Notify(dialog, kWDGWindowMoved);
  }
  return false;
}

// The item must have a placement already, since at() throws without one; the Build functions enter
// it before they get here.
void Place(_t_WDGItem& item) {
  const Placement& placement = Placements().at(&item);
  const WDGRect& r = item.bounds;
  gtk_fixed_move(GTK_FIXED(placement.area), item.widget, r.left - placement.left,
                 r.top - placement.top);
  // A GtkFixed gives a child the size it requests, so this request is what sets the widget's size.
  gtk_widget_set_size_request(item.widget, r.right - r.left, r.bottom - r.top);
}

// For content that scrolls by itself, such as a text view or a tree view. A label cannot, which is
// why MakeLabel puts a viewport in between.
GtkWidget* Scrolled(GtkWidget* content, GtkPolicyType horizontal) {
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), horizontal, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(scrolled), content);
  return scrolled;
}

GtkWidget* MakeLabel(_t_WDGItem& item, const std::string& text) {
  item.content = gtk_label_new(nullptr);
  gtk_label_set_text(GTK_LABEL(item.content), text.c_str());
  gtk_label_set_line_wrap(GTK_LABEL(item.content), true);
  gtk_misc_set_alignment(GTK_MISC(item.content), 0, 0);
  // A wrapping label does not follow the width it is given but needs a width request to break its
  // lines by. An item 204 wide asks for 200 here; the -1 leaves the height to the text.
  gtk_widget_set_size_request(item.content, item.bounds.right - item.bounds.left - 4, -1);
  // A text too tall for its place scrolls rather than pushing other items away; the scroll bar
  // then narrows the place, and the ends of the lines are scrolled to.
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_add_with_viewport(GTK_SCROLLED_WINDOW(scrolled), item.content);
  gtk_viewport_set_shadow_type(GTK_VIEWPORT(gtk_bin_get_child(GTK_BIN(scrolled))), GTK_SHADOW_NONE);
  // Words to read are no stop of the focus on its way to the items that take keys.
  gtk_widget_set_can_focus(scrolled, false);
  return scrolled;
}

GtkWidget* MakeTextView(_t_WDGItem& item, const std::string& text) {
  item.content = gtk_text_view_new();
  GtkTextView* view = GTK_TEXT_VIEW(item.content);
  gtk_text_view_set_editable(view, item.kind == ItemKind::kText);
  // Text that the user edits keeps its long lines and scrolls sideways, while text to read is
  // wrapped to the width of the view.
  gtk_text_view_set_wrap_mode(view,
                              item.kind == ItemKind::kText ? GTK_WRAP_NONE : GTK_WRAP_WORD_CHAR);
  // Script text shows in the editor's font.
  PangoFontDescription* font = pango_font_description_from_string(
      item.kind == ItemKind::kText ? EditorFontDescription().c_str() : "Monospace");
  gtk_widget_modify_font(item.content, font);
  pango_font_description_free(font);
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
  // The text goes in before the signals are connected, so filling the view does not count as a
  // change.
  gtk_text_buffer_set_text(buffer, text.c_str(), -1);
  g_signal_connect(buffer, "changed", G_CALLBACK(Changed), &item);
  g_signal_connect(buffer, "mark-set", G_CALLBACK(MarkSet), &item);
  g_signal_connect(item.content, "paste-clipboard", G_CALLBACK(Pasting), &item);
  g_signal_connect(item.content, "button-release-event", G_CALLBACK(Released), &item);
  return Scrolled(item.content, GTK_POLICY_AUTOMATIC);
}

// The columns of a list's rows: the entry's text, whether the row is a separator, and the picture
// shown before the text.
enum { kTextColumn, kSeparatorColumn, kPictureColumn, kColumns };

// List boxes and pop-up lists share these columns, so SetEntryText and IsSeparatorRow work on
// both. The caller owns the store and drops its reference once a view holds one.
GtkListStore* NewStore() {
  return gtk_list_store_new(kColumns, G_TYPE_STRING, G_TYPE_BOOLEAN, GDK_TYPE_PIXBUF);
}

// Shows the pictures of the rows in their own cell before the text.
void ShowPictures(GtkCellLayout* layout) {
  GtkCellRenderer* renderer = gtk_cell_renderer_pixbuf_new();
  gtk_cell_layout_pack_start(layout, renderer, false);
  // Packing puts the renderer behind those already there, so the text's renderer has to be packed
  // before this function is called; moving this one to position 0 then brings the picture to the
  // front.
  gtk_cell_layout_reorder(layout, renderer, 0);
  gtk_cell_layout_set_attributes(layout, renderer, "pixbuf", kPictureColumn, nullptr);
}

gboolean IsSeparatorRow(GtkTreeModel* model, GtkTreeIter* row, gpointer) {
  // A row that InsertEntry has just made holds no values yet and reads as no separator until
  // SetEntryText fills it.
  gboolean separator = false;
  gtk_tree_model_get(model, row, kSeparatorColumn, &separator, -1);
  return separator;
}

// Keeps clicks and ranges of several rows from selecting a separator, which stands for no choice.
gboolean MaySelect(GtkTreeSelection*, GtkTreeModel* model, GtkTreePath* path, gboolean, gpointer) {
  GtkTreeIter row;
  return gtk_tree_model_get_iter(model, &row, path) && !IsSeparatorRow(model, &row, nullptr);
}

// A list box whose plug-in draws its entries shows each as a picture of what was drawn.
_t_WDGEntry* DrawnEntry(GtkTreeModel* model, GtkTreeIter* row, const _t_WDGItem& list) {
  if (!list.entryDraw) return nullptr;
  GtkTreePath* path = gtk_tree_model_get_path(model, row);
  // The indices belong to the path, so the number is read before the path is freed. Rows of a list
  // have one level, so the first index is the entry's.
  const int32_t index = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  // A store can briefly have more rows than there are records; with 3 records row 3 gives null,
  // and the caller falls back to what the store holds.
  return index < static_cast<int32_t>(list.entries.size())
             ? list.entries[static_cast<size_t>(index)].get()
             : nullptr;
}

// GTK calls this whenever it measures or paints the row, so a drawn entry is rendered afresh and
// shows its current state.
void ShowEntryPicture(GtkTreeViewColumn*, GtkCellRenderer* renderer, GtkTreeModel* model,
                      GtkTreeIter* row, gpointer list) {
  GdkPixbuf* picture = nullptr;
  if (_t_WDGEntry* entry = DrawnEntry(model, row, *static_cast<_t_WDGItem*>(list))) {
    const WDGRect bounds = DrawnEntryBounds(*entry);
    picture = NewPixbuf(RenderEntry(entry), bounds.right, bounds.bottom);
  } else {
    gtk_tree_model_get(model, row, kPictureColumn, &picture, -1);
  }
  g_object_set(renderer, "pixbuf", picture, nullptr);
  // Both ways leave a reference with this function, a new pixbuf or the one that the model adds on
  // reading. The renderer takes its own, so this one is dropped.
  if (picture) g_object_unref(picture);
}

void ShowEntryText(GtkTreeViewColumn*, GtkCellRenderer* renderer, GtkTreeModel* model,
                   GtkTreeIter* row, gpointer list) {
  const bool drawn = DrawnEntry(model, row, *static_cast<_t_WDGItem*>(list)) != nullptr;
  gchar* text = nullptr;
  if (!drawn) gtk_tree_model_get(model, row, kTextColumn, &text, -1);
  // One renderer serves all rows, so text and visibility are set for each of them; a value left
  // out would carry over from the row painted before.
  g_object_set(renderer, "text", text, "visible", !drawn, nullptr);
  g_free(text);
}

// The list passes the address of the record to its cell functions and signals, so the record must
// stay where it is for as long as the widget lives.
GtkWidget* MakeList(_t_WDGItem& item) {
  GtkListStore* store = NewStore();
  item.content = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
  g_object_unref(store);
  GtkTreeView* view = GTK_TREE_VIEW(item.content);
  gtk_tree_view_set_headers_visible(view, false);
  GtkTreeViewColumn* column = gtk_tree_view_column_new();
  GtkCellRenderer* picture = gtk_cell_renderer_pixbuf_new();
  GtkCellRenderer* text = gtk_cell_renderer_text_new();
  gtk_tree_view_column_pack_start(column, picture, false);
  gtk_tree_view_column_pack_start(column, text, true);
  gtk_tree_view_column_set_cell_data_func(column, picture, ShowEntryPicture, &item, nullptr);
  gtk_tree_view_column_set_cell_data_func(column, text, ShowEntryText, &item, nullptr);
  gtk_tree_view_append_column(view, column);
  gtk_tree_view_set_row_separator_func(view, IsSeparatorRow, nullptr, nullptr);
  GtkTreeSelection* selection = gtk_tree_view_get_selection(view);
  gtk_tree_selection_set_mode(selection,
                              item.several ? GTK_SELECTION_MULTIPLE : GTK_SELECTION_SINGLE);
  gtk_tree_selection_set_select_function(selection, MaySelect, nullptr, nullptr);
  g_signal_connect(selection, "changed", G_CALLBACK(SelectionChanged), &item);
  g_signal_connect(item.content, "row-activated", G_CALLBACK(RowActivated), &item);
  // The list gets no horizontal scroll bar, just a vertical one when its rows need it.
  return Scrolled(item.content, GTK_POLICY_NEVER);
}

// A value chosen from the list, or a typed one that the user leaves, is the user's change.
void Chosen(GtkComboBox* combo, gpointer item) {
  // Typing into the field of an edit pop-up clears the combo box's active row, which raises this
  // signal with -1. That is no choice from the list; Changed tells of the typing, and Entered or
  // Left of its end.
  if (!Quiet::Active() && gtk_combo_box_get_active(combo) >= 0) {
    Notify(*static_cast<_t_WDGItem*>(item), kWDGUserChanged);
  }
}

void Entered(GtkEntry*, gpointer item) {
  if (!Quiet::Active()) Notify(*static_cast<_t_WDGItem*>(item), kWDGUserChanged);
}

// The text is not compared with an earlier one, so leaving the field notifies even when the value
// is the same. Returning false lets the entry finish its own handling of the lost focus.
gboolean Left(GtkWidget*, GdkEventFocus*, gpointer item) {
  if (!Quiet::Active()) Notify(*static_cast<_t_WDGItem*>(item), kWDGUserChanged);
  return false;
}

GtkWidget* MakePopup(_t_WDGItem& item) {
  GtkListStore* store = NewStore();
  GtkWidget* combo = nullptr;
  if (item.kind == ItemKind::kEditPopup) {
    combo = gtk_combo_box_entry_new_with_model(GTK_TREE_MODEL(store), kTextColumn);
    // The text lives in the entry inside the combo box, so that becomes the content; a plain
    // pop-up below uses the combo box for both.
    item.content = gtk_bin_get_child(GTK_BIN(combo));
    gtk_entry_set_text(GTK_ENTRY(item.content), ToUtf8(item.text).c_str());
    g_signal_connect(item.content, "changed", G_CALLBACK(Changed), &item);
    g_signal_connect(item.content, "activate", G_CALLBACK(Entered), &item);
    g_signal_connect(item.content, "focus-out-event", G_CALLBACK(Left), &item);
  } else {
    combo = gtk_combo_box_new_with_model(GTK_TREE_MODEL(store));
    GtkCellRenderer* renderer = gtk_cell_renderer_text_new();
    gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(combo), renderer, true);
    gtk_cell_layout_set_attributes(GTK_CELL_LAYOUT(combo), renderer, "text", kTextColumn, nullptr);
    item.content = combo;
  }
  gtk_combo_box_set_row_separator_func(GTK_COMBO_BOX(combo), IsSeparatorRow, nullptr, nullptr);
  // Comes after both branches, because by then the text has its renderer, made here or by the
  // combo box with an entry, and the picture can be moved before it.
  ShowPictures(GTK_CELL_LAYOUT(combo));
  g_object_unref(store);
  g_signal_connect(combo, "changed", G_CALLBACK(Chosen), &item);
  return combo;
}

// The drawing area has a window of its own, so the context starts at the item's top-left corner,
// as DrawItem expects.
gboolean Exposed(GtkWidget* widget, GdkEventExpose*, gpointer item) {
  cairo_t* cairo = gdk_cairo_create(widget->window);
  DrawItem(*static_cast<_t_WDGItem*>(item), cairo);
  cairo_destroy(cairo);
  return true;
}

// Returns what goes into the fixed area. It sets the content for kinds whose text, rows or focus
// sit in a particular widget; buttons and frames leave it null, and callers such as Activate then
// use the outer widget.
GtkWidget* MakeWidget(_t_WDGItem& item, GtkWidget* previousRadio) {
  const std::string text = ToUtf8(item.text);
  switch (item.kind) {
    case ItemKind::kRoot:
    case ItemKind::kGroup:
      return gtk_fixed_new();
    case ItemKind::kFrame:
      return gtk_frame_new(text.empty() ? nullptr : text.c_str());
    case ItemKind::kLabel:
      return MakeLabel(item, text);
    case ItemKind::kEdit:
    case ItemKind::kPassword:
      item.content = gtk_entry_new();
      gtk_entry_set_text(GTK_ENTRY(item.content), text.c_str());
      gtk_entry_set_visibility(GTK_ENTRY(item.content), item.kind == ItemKind::kEdit);
      // Return in the field presses the window's default button, which is the one that Run has
      // grabbed.
      gtk_entry_set_activates_default(GTK_ENTRY(item.content), true);
      g_signal_connect(item.content, "changed", G_CALLBACK(Changed), &item);
      return item.content;
    case ItemKind::kText:
    case ItemKind::kReadOnly:
      return MakeTextView(item, text);
    case ItemKind::kButton:
    case ItemKind::kDefault:
    case ItemKind::kCancel: {
      GtkWidget* button = gtk_button_new_with_mnemonic(Mnemonic(item.text).c_str());
      g_signal_connect(button, "clicked", G_CALLBACK(Clicked), &item);
      // Without this flag gtk_widget_grab_default in Run would have no effect on the button.
      if (item.kind == ItemKind::kDefault) GTK_WIDGET_SET_FLAGS(button, GTK_CAN_DEFAULT);
      return button;
    }
    case ItemKind::kCheck:
    case ItemKind::kRadio: {
      // A null neighbour starts a new group; otherwise the button joins the group of the radio
      // button before it.
      GtkWidget* button = item.kind == ItemKind::kCheck
                              ? gtk_check_button_new_with_mnemonic(Mnemonic(item.text).c_str())
                              : gtk_radio_button_new_with_mnemonic_from_widget(
                                    previousRadio ? GTK_RADIO_BUTTON(previousRadio) : nullptr,
                                    Mnemonic(item.text).c_str());
      // Set before the signal is connected, so the starting value is not taken for the user's
      // change.
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), item.value);
      g_signal_connect(button, "toggled", G_CALLBACK(Toggled), &item);
      return button;
    }
    case ItemKind::kList:
      return MakeList(item);
    case ItemKind::kPopup:
    case ItemKind::kEditPopup:
      return MakePopup(item);
    case ItemKind::kHierarchy:
      return MakeTree(item);
    case ItemKind::kUser: {
      GtkWidget* area = gtk_drawing_area_new();
      g_signal_connect(area, "expose-event", G_CALLBACK(Exposed), &item);
      return area;
    }
  }
  return gtk_fixed_new();
}

// A pop-up's rows hang on the combo box in the widget, a list box's on the tree view in the
// content, since its widget is the scrolled window.
GtkListStore* StoreOf(const _t_WDGItem& list) {
  if (IsPopup(list)) return GTK_LIST_STORE(gtk_combo_box_get_model(GTK_COMBO_BOX(list.widget)));
  return GTK_LIST_STORE(gtk_tree_view_get_model(GTK_TREE_VIEW(list.content)));
}

// Fills in the row and answers true, or answers false when the list has no row at that index,
// which callers take as nothing to do.
bool RowAt(const _t_WDGItem& list, int32_t index, GtkTreeIter& row) {
  return gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(StoreOf(list)), &row, nullptr, index);
}

}  // namespace

void Build(_t_WDGDialog& dialog, GtkWidget* parent) {
  const Quiet quiet;
  dialog.window = gtk_dialog_new();
  GtkWindow* window = GTK_WINDOW(dialog.window);
  gtk_window_set_modal(window, true);
  if (!parent) parent = static_cast<GtkWidget*>(MainWindow());
  if (parent) gtk_window_set_transient_for(window, GTK_WINDOW(parent));
  gtk_window_set_position(window, parent ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  gtk_dialog_set_has_separator(GTK_DIALOG(dialog.window), false);
  dialog.area = gtk_fixed_new();
  gtk_box_pack_start(GTK_BOX(GTK_DIALOG(dialog.window)->vbox), dialog.area, true, true, 0);
  SetTitle(dialog);
  gtk_widget_set_size_request(dialog.area, dialog.minWidth, dialog.minHeight);
  // A window of fixed size follows the size request of its contents, so the area's request above
  // decides how large it is. SetMinSize lifts this.
  gtk_window_set_resizable(window, false);
  // The handlers keep the address of the dialog's record, so it must not move or go while the
  // window exists.
  g_signal_connect(dialog.window, "key-press-event", G_CALLBACK(KeyPressed), &dialog);
  g_signal_connect(dialog.window, "delete-event", G_CALLBACK(Closing), &dialog);
  g_signal_connect(dialog.window, "configure-event", G_CALLBACK(Configured), &dialog);

  // Items of a layout with a root sit in the root's area, so that they move with it.
  const _t_WDGItem* root = FindKind(dialog, ItemKind::kRoot);
  for (const auto& item : dialog.items) {
    if (root && item.get() != root) {
      // The root's widget is read here, so the root has to come before its items in the dialog's
      // list, where it has been built by now.
      Placements()[item.get()] = {root->widget, root->bounds.left, root->bounds.top};
    } else {
      // The root itself, and the items of a layout without one, sit directly in the dialog's area.
      Placements()[item.get()] = {dialog.area, 0, 0};
    }
    Build(*item);
  }
  gtk_widget_show(dialog.area);
  // Buttons are items in the area, so GtkDialog's own row for buttons stays empty and is hidden to
  // take no space.
  gtk_widget_hide(GTK_DIALOG(dialog.window)->action_area);
}

// The record must be in its dialog's items before this call, since its neighbour there decides the
// radio group. The dialog's Build comes here for its items, and an item added later can be built
// alone.
void Build(_t_WDGItem& item) {
  const Quiet quiet;
  auto& items = item.dialog->items;
  const auto at = std::ranges::find(items, &item, &std::unique_ptr<_t_WDGItem>::get);
  GtkWidget* previousRadio = nullptr;
  // Looks just one item back: in the order radio, radio, label, radio the last one starts a second
  // group.
  if (item.kind == ItemKind::kRadio && at != items.begin() &&
      (*(at - 1))->kind == ItemKind::kRadio) {
    previousRadio = (*(at - 1))->widget;
  }
  item.widget = MakeWidget(item, previousRadio);
  const Placement& placement =
      Placements().try_emplace(&item, Placement{item.dialog->area, 0, 0}).first->second;
  gtk_fixed_put(GTK_FIXED(placement.area), item.widget, 0, 0);
  // This also shows the inner widgets, such as the label in its scrolled window. SetState has to
  // follow, since it hides an item that is not to be shown and moves the widget from 0, 0 to its
  // place.
  gtk_widget_show_all(item.widget);
  SetState(item);
}

// Runs GTK's loop from within the call until a handler sets ended, as Closing does. A dialog that
// has ended before the loop begins returns without waiting for an event.
void Run(_t_WDGDialog& dialog) {
  Show(dialog, true);
  if (_t_WDGItem* ok = FindKind(dialog, ItemKind::kDefault)) gtk_widget_grab_default(ok->widget);
  while (!dialog.ended) gtk_main_iteration();
}

// Placements go first, while the addresses of the items are still known. The loop at the end works
// off pending events, so the window can leave the screen before the caller goes on; handlers of
// other windows may run meanwhile.
void Destroy(_t_WDGDialog& dialog) {
  for (const auto& item : dialog.items) Placements().erase(item.get());
  gtk_widget_destroy(dialog.window);
  dialog.window = nullptr;
  dialog.area = nullptr;
  while (gtk_events_pending()) gtk_main_iteration();
}

void SetTitle(_t_WDGDialog& dialog) {
  gtk_window_set_title(GTK_WINDOW(dialog.window), ToUtf8(dialog.title).c_str());
}

WDGRect Bounds(const _t_WDGDialog& dialog) {
  // While the window is hidden the record's bounds count, as GTK has no position on screen to
  // report.
  if (!GTK_WIDGET_VISIBLE(dialog.window)) return dialog.bounds;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  gtk_window_get_position(GTK_WINDOW(dialog.window), &x, &y);
  gtk_window_get_size(GTK_WINDOW(dialog.window), &width, &height);
  return {x, y, x + width, y + height};
}

// The caller passes the old bounds as well, because the change of a fixed window is worked out
// from the difference.
void SetBounds(_t_WDGDialog& dialog, WDGRect before, WDGRect bounds, bool moves) {
  GtkWindow* window = GTK_WINDOW(dialog.window);
  // A hidden window that is just resized is not moved, so it still opens centred as Build
  // arranged.
  if (moves || GTK_WIDGET_VISIBLE(dialog.window)) gtk_window_move(window, bounds.left, bounds.top);
  // GTK accepts no size below 1, so empty or reversed bounds become 1.
  const int width = std::max(bounds.right - bounds.left, 1);
  const int height = std::max(bounds.bottom - bounds.top, 1);
  if (!gtk_window_get_resizable(window)) {
    // A window of fixed size takes the size of its area, which grows or shrinks by the change.
    int areaWidth = 0;
    int areaHeight = 0;
    gtk_widget_get_size_request(dialog.area, &areaWidth, &areaHeight);
    // The window can be larger than its area by borders, so the area changes by the difference
    // instead of taking the new size. With a window 312 wide around an area of 300, new bounds 352
    // wide give an area of 340.
    areaWidth += width - (before.right - before.left);
    areaHeight += height - (before.bottom - before.top);
    gtk_widget_set_size_request(dialog.area, std::max(areaWidth, 1), std::max(areaHeight, 1));
    return;
  }
  // The default size serves a window that has yet to be shown, the resize one that is already on
  // screen.
  gtk_window_set_default_size(window, width, height);
  gtk_window_resize(window, width, height);
}

// A dialog that sets its least size can be resized, and moves its items itself. The size that it
// was given while its size was fixed, such as the one it had last time, stays its size.
void SetMinSize(_t_WDGDialog& dialog) {
  GtkWindow* window = GTK_WINDOW(dialog.window);
  const bool wasFixed = !gtk_window_get_resizable(window);
  // Read before the lines below alter the size request and with it the window's size.
  const WDGRect given = Bounds(dialog);
  gtk_widget_set_size_request(dialog.area, dialog.minWidth, dialog.minHeight);
  gtk_window_set_resizable(window, true);
  // Just the first call restores a size; later ones change the minimum and leave the window as the
  // user has sized it. Empty bounds hold no size to restore. A hidden dialog with bounds {0, 0,
  // 500, 400} and a minimum of 300 by 200 opens at 500 by 400.
  if (!wasFixed || given.right <= given.left || given.bottom <= given.top) return;
  gtk_window_set_default_size(window, given.right - given.left, given.bottom - given.top);
  gtk_window_resize(window, given.right - given.left, given.bottom - given.top);
}

void Show(_t_WDGDialog& dialog, bool show) {
  if (show) {
    gtk_window_present(GTK_WINDOW(dialog.window));
  } else {
    // Hiding keeps the widgets and what they hold, so the dialog can be shown again.
    gtk_widget_hide(dialog.window);
  }
}

void Destroy(_t_WDGItem& item) {
  Placements().erase(&item);
  // The content is inside the widget or the same widget, so it goes along, and both pointers are
  // cleared.
  gtk_widget_destroy(item.widget);
  item.widget = nullptr;
  item.content = nullptr;
}

// Quiet keeps the change signals of fields and buffers from reporting this as the user's doing.
// Kinds that match no branch, such as lists and areas, show no text of their own and are left
// alone.
void SetText(_t_WDGItem& item, const std::u16string& text) {
  const Quiet quiet;
  const std::string bytes = ToUtf8(text);
  if (IsEntry(item)) {
    gtk_entry_set_text(GTK_ENTRY(item.content), bytes.c_str());
  } else if (IsTextView(item)) {
    gtk_text_buffer_set_text(BufferOf(item), bytes.c_str(), -1);
  } else if (item.kind == ItemKind::kLabel) {
    gtk_label_set_text(GTK_LABEL(item.content), bytes.c_str());
  } else if (GTK_IS_BUTTON(item.widget)) {
    // Check boxes and radio buttons are GtkButtons as well and are covered here.
    gtk_button_set_label(GTK_BUTTON(item.widget), Mnemonic(text).c_str());
  } else if (GTK_IS_FRAME(item.widget)) {
    gtk_frame_set_label(GTK_FRAME(item.widget), bytes.empty() ? nullptr : bytes.c_str());
  }
}

std::u16string Text(const _t_WDGItem& item) {
  if (IsEntry(item)) return FromUtf8(gtk_entry_get_text(GTK_ENTRY(item.content)));
  if (IsTextView(item)) {
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_bounds(BufferOf(item), &start, &end);
    gchar* bytes = gtk_text_buffer_get_text(BufferOf(item), &start, &end, true);
    std::u16string text = FromUtf8(bytes);
    g_free(bytes);
    return text;
  }
  // Labels, buttons and frames are answered from the record, which SetText does not write, so its
  // caller has to keep item.text up to date.
  return item.text;
}

void SetValue(_t_WDGItem& item) {
  const Quiet quiet;
  if (GTK_IS_TOGGLE_BUTTON(item.widget)) {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(item.widget), item.value);
  }
}

bool Value(const _t_WDGItem& item) {
  return GTK_IS_TOGGLE_BUTTON(item.widget) &&
         gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(item.widget));
}

// Applies the whole state at once, so it can be called after a change to one of these fields
// without knowing which.
void SetState(_t_WDGItem& item) {
  Place(item);
  gtk_widget_set_sensitive(item.widget, item.enabled);
  if (item.shown) {
    gtk_widget_show(item.widget);
  } else {
    gtk_widget_hide(item.widget);
  }
  if (IsEntry(item)) gtk_entry_set_max_length(GTK_ENTRY(item.content), item.maxLength);
}

void Activate(_t_WDGItem& item) {
  // For a text or a list the content takes the keys, not the scrolled window around it.
  gtk_widget_grab_focus(item.content ? item.content : item.widget);
}

void GetSelection(const _t_WDGItem& item, int32_t& start, int32_t& end) {
  const std::u16string text = Text(item);
  int first = 0;
  int last = 0;
  if (IsEntry(item)) {
    if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(item.content), &first, &last)) {
      // Without a selection both ends are the cursor's position, so the caller gets an empty range
      // there.
      first = last = gtk_editable_get_position(GTK_EDITABLE(item.content));
    }
  } else if (IsTextView(item)) {
    GtkTextIter a;
    GtkTextIter b;
    GtkTextBuffer* buffer = BufferOf(item);
    // The start is where the selecting began and the end is the cursor, so a selection made
    // backwards in a text view gives a start greater than its end.
    gtk_text_buffer_get_iter_at_mark(buffer, &a, gtk_text_buffer_get_selection_bound(buffer));
    gtk_text_buffer_get_iter_at_mark(buffer, &b, gtk_text_buffer_get_insert(buffer));
    first = gtk_text_iter_get_offset(&a);
    last = gtk_text_iter_get_offset(&b);
  }
  start = UnitsOf(text, first);
  end = UnitsOf(text, last);
}

void SetSelection(_t_WDGItem& item, int32_t start, int32_t end) {
  const Quiet quiet;
  const std::u16string text = Text(item);
  // CharactersOf limits the offsets to the text, so a very large end selects up to the last
  // character, while a negative one means 0, unlike GTK's -1 for the end.
  const int first = CharactersOf(text, start);
  const int last = CharactersOf(text, end);
  if (IsEntry(item)) {
    gtk_editable_select_region(GTK_EDITABLE(item.content), first, last);
  } else if (IsTextView(item)) {
    GtkTextIter a;
    GtkTextIter b;
    GtkTextBuffer* buffer = BufferOf(item);
    gtk_text_buffer_get_iter_at_offset(buffer, &a, first);
    gtk_text_buffer_get_iter_at_offset(buffer, &b, last);
    // The cursor goes to the end and the other mark to the start, which is the order GetSelection
    // reads them in.
    gtk_text_buffer_select_range(buffer, &b, &a);
    // Scrolling to a mark also works while the view has yet to lay out its lines, as GTK then puts
    // it off until it can.
    gtk_text_view_scroll_to_mark(GTK_TEXT_VIEW(item.content), gtk_text_buffer_get_insert(buffer), 0,
                                 false, 0, 0);
  }
}

// Adds a blank row; its text, separator flag and picture come with SetEntryText.
void InsertEntry(_t_WDGItem& list, int32_t index) {
  const Quiet quiet;
  GtkTreeIter row;
  gtk_list_store_insert(StoreOf(list), &row, index);
}

void SetEntryText(_t_WDGItem& list, int32_t index) {
  GtkTreeIter row;
  if (!RowAt(list, index, row)) return;
  // Row and record are matched by index alone, so the record must already be at this place in the
  // entries.
  const _t_WDGEntry& entry = *list.entries[static_cast<size_t>(index)];
  const std::string text = ToUtf8(entry.text);
  gtk_list_store_set(StoreOf(list), &row, kTextColumn, text.c_str(), kSeparatorColumn,
                     entry.separator, kPictureColumn, entry.picture.get(), -1);
}

void RemoveEntry(_t_WDGItem& list, int32_t index) {
  // Removing the selected row changes the selection, which would otherwise be told as the user's
  // choice.
  const Quiet quiet;
  GtkTreeIter row;
  if (RowAt(list, index, row)) gtk_list_store_remove(StoreOf(list), &row);
}

int32_t SelectedEntry(const _t_WDGItem& list) {
  if (IsPopup(list)) return gtk_combo_box_get_active(GTK_COMBO_BOX(list.widget));
  GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(list.content));
  GList* paths = gtk_tree_selection_get_selected_rows(selection, nullptr);
  int32_t index = -1;
  for (GList* link = paths; link; link = link->next) {
    auto* path = static_cast<GtkTreePath*>(link->data);
    const int32_t at = gtk_tree_path_get_indices(path)[0];
    // Keeps the smallest index, whatever the order of the paths: rows 4 and 2 give 2. With nothing
    // selected the loop does not run and -1 remains.
    if (index < 0 || at < index) index = at;
    gtk_tree_path_free(path);
  }
  g_list_free(paths);
  return index;
}

bool IsEntrySelected(const _t_WDGItem& list, int32_t index) {
  if (IsPopup(list)) return gtk_combo_box_get_active(GTK_COMBO_BOX(list.widget)) == index;
  GtkTreeIter row;
  return RowAt(list, index, row) &&
         gtk_tree_selection_iter_is_selected(
             gtk_tree_view_get_selection(GTK_TREE_VIEW(list.content)), &row);
}

void SelectEntry(_t_WDGItem& list, int32_t index, bool select) {
  const Quiet quiet;
  GtkTreeIter row;
  if (!RowAt(list, index, row)) return;
  if (IsPopup(list)) {
    GtkComboBox* combo = GTK_COMBO_BOX(list.widget);
    // Deselecting an entry that is not the active one changes nothing. With entry 2 active,
    // deselecting 1 leaves it, and deselecting 2 gives -1, no entry.
    if (select || gtk_combo_box_get_active(combo) == index) {
      gtk_combo_box_set_active(combo, select ? index : -1);
    }
    return;
  }
  GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(list.content));
  if (select) {
    // In a list of one selection this replaces the former one; in a list of several it adds to it.
    gtk_tree_selection_select_iter(selection, &row);
  } else {
    gtk_tree_selection_unselect_iter(selection, &row);
  }
}

void Reparent(_t_WDGItem& root, _t_WDGItem& group) {
  const int32_t dx = group.bounds.left - root.bounds.left;
  const int32_t dy = group.bounds.top - root.bounds.top;
  for (const auto& item : root.dialog->items) {
    Placement& placement = Placements().at(item.get());
    // Shifts the origin by as much as the root moves, so bounds shifted likewise keep their place
    // in it. With the root going from left 10 to a group at 100, an item at 30 gave 30 - 10 = 20,
    // and at 120 it gives 120 - 100 = 20.
    placement.left += dx;
    placement.top += dy;
    // The root now lies in the group's area and counts from the group's corner, while its items
    // stay in the root's widget and move along with it.
    if (item.get() == &root) placement = {group.widget, group.bounds.left, group.bounds.top};
  }
  gtk_widget_reparent(root.widget, group.widget);
}

int32_t MeasureHeight(const _t_WDGItem& item, const std::u16string& text, int32_t width) {
  // The layout comes from the item's own widget, so the text is measured in the font it would be
  // shown in.
  PangoLayout* layout = gtk_widget_create_pango_layout(item.content ? item.content : item.widget,
                                                       ToUtf8(text).c_str());
  // Pango counts in units of 1/1024 pixel, so a width of 200 becomes 204800.
  pango_layout_set_width(layout, width * PANGO_SCALE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  int w = 0;
  int h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  g_object_unref(layout);
  return h;
}

// This just asks for a redraw; Exposed draws a user area later, from the main loop, and one
// drawing can answer several calls.
void Invalidate(_t_WDGItem& item) { gtk_widget_queue_draw(item.widget); }

}  // namespace host::widgets
