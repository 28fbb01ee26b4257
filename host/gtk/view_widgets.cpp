// The widgets of views. A container is a box of event boxes and alignments that give it a border,
// a background and offsets, around an hbox or a table; a view at the top gets a window of its own.
#include <gtk/gtk.h>

#include <algorithm>

#include "core/report.h"
#include "gtk/quiet.h"
#include "gtk/screen_color.h"
#include "tezra/owned.h"
#include "tezra/unicode.h"
#include "viewer/views.h"

namespace host::view_widgets {
namespace {

// The icons that the viewer draws from its own stock, by file name.
constexpr struct {
  // SyncButton compares this with the name of a view's icon; an icon not listed here gets no
  // image.
  const char* icon;
  const char* stock;
} kStockIcons[] = {{"go.png", GTK_STOCK_GO_FORWARD}};

// Indexed by whether the bold flag is set; italic is a separate attribute in SyncLabel.
constexpr guint kBoldOrItalicWeight[] = {PANGO_WEIGHT_NORMAL, PANGO_WEIGHT_BOLD};

// The parts of a container between its outer event box and its inner box.
struct ContainerParts {
  GtkWidget* border;      // alignment whose padding is the border
  GtkWidget* background;  // event box
  GtkWidget* offsets;     // alignment whose padding is the offsets
};

// Walks down the single children from the outer box, so it works only on a widget made by
// NewContainer whose nesting is still whole. A change to that nesting must be made here too.
ContainerParts Parts(const _t_QVView& view) {
  GtkWidget* border = gtk_bin_get_child(GTK_BIN(view.widget));
  GtkWidget* background = gtk_bin_get_child(GTK_BIN(border));
  return {border, background, gtk_bin_get_child(GTK_BIN(background))};
}

GdkColor ToGdk(const PDColorValueRec& color) {
  const ScreenColor c = ScreenColorOf(color);
  constexpr double kFull = 65535;
  // GDK takes 16 bits for each component; the fraction is cut off, so 0.5 becomes 32767.
  return {0, static_cast<guint16>(c.red * kFull), static_cast<guint16>(c.green * kFull),
          static_cast<guint16>(c.blue * kFull)};
}

// Without a colour, null is passed, which undoes an earlier change and brings back the theme's
// colour. Only the normal state is changed, so a selected label keeps the theme's selection
// colours.
void SetColor(GtkWidget* widget, const std::optional<PDColorValueRec>& color, bool foreground) {
  const GdkColor gdk = color ? ToGdk(*color) : GdkColor{};
  if (foreground) {
    gtk_widget_modify_fg(widget, GTK_STATE_NORMAL, color ? &gdk : nullptr);
  } else {
    gtk_widget_modify_bg(widget, GTK_STATE_NORMAL, color ? &gdk : nullptr);
  }
}

// Where children of a container that do not fill it go, as alignment and scale.
std::pair<float, float> Alignment(QVAlign align) {
  switch (align) {
    case QVAlign::kStart:
      return {0, 0};
    case QVAlign::kCenter:
      return {0.5F, 0};
    case QVAlign::kEnd:
      return {1, 0};
    case QVAlign::kDefault:
    case QVAlign::kFill:
      break;
  }
  // A scale of 1 takes up the whole space, so the position of 0 has no effect.
  return {0, 1};
}

// GTK sends the plain presses of a double click as well, so ClickView has already run for them
// when DoubleClickView is called.
gboolean Clicked(GtkWidget*, GdkEventButton* event, gpointer data) {
  const auto view = static_cast<QVView>(data);
  TryAndReport([&] {
    if (event->button == 3 && event->type == GDK_BUTTON_PRESS) {
      RightClickView(view);
    } else if (event->button == 1 && event->type == GDK_2BUTTON_PRESS) {
      DoubleClickView(view);
    } else if (event->button == 1 && event->type == GDK_BUTTON_PRESS) {
      ClickView(view);
    }
  });
  // Lets the event travel on to the widgets around this one, so an enclosing container's handler
  // sees the click too.
  return false;
}

void Pressed(GtkButton*, gpointer data) {
  TryAndReport([&] { PressView(static_cast<QVView>(data)); });
}

void Activated(GtkEntry*, gpointer data) {
  TryAndReport([&] { ExecuteView(static_cast<QVView>(data)); });
}

// Keeps the view's text in step with the entry at each change. It need not ask Quiet: text set by
// SyncComboBox comes from the view and is only stored back.
void Typed(GtkEditable* entry, gpointer data) {
  static_cast<QVView>(data)->text = FromUtf8(gtk_entry_get_text(GTK_ENTRY(entry)));
}

void Chosen(GtkComboBox* combo, gpointer data) {
  const int index = gtk_combo_box_get_active(combo);
  // The index is -1 when nothing in the list is active, as after the user types text of their own
  // or the items are cleared.
  if (Quiet::Active() || index < 0) return;
  TryAndReport([&] { ChooseViewItem(static_cast<QVView>(data), index); });
}

gboolean Closing(GtkWidget*, GdkEvent*, gpointer data) {
  TryAndReport([&] { HostBaseView_Show(static_cast<QVView>(data), false); });
  // Stops GTK from destroying the window, which is only hidden and can be shown again.
  return true;
}

// Nests outer box, border, background, offsets and inner box, in that order; Parts relies on it.
// Children of the view go into the inner box, which is the only part besides the outer one that
// the view remembers.
GtkWidget* NewContainer(_t_QVView& view) {
  GtkWidget* outer = gtk_event_box_new();
  GtkWidget* border = gtk_alignment_new(0, 0, 1, 1);
  GtkWidget* background = gtk_event_box_new();
  GtkWidget* offsets = gtk_alignment_new(0, 0, 1, 1);
  view.inner =
      view.kind == ViewKind::kTableContainer ? gtk_table_new(1, 1, false) : gtk_hbox_new(false, 0);
  gtk_container_add(GTK_CONTAINER(offsets), view.inner);
  gtk_container_add(GTK_CONTAINER(background), offsets);
  gtk_container_add(GTK_CONTAINER(border), background);
  gtk_container_add(GTK_CONTAINER(outer), border);
  // Connected to the background rather than the outer box, so a press on the border strip does not
  // count as a click on this view. Destroy has to disconnect it there as well.
  g_signal_connect(background, "button-press-event", G_CALLBACK(Clicked), &view);
  return outer;
}

GtkWidget* NewButton(_t_QVView& view) {
  // A separator is not a GtkButton and gets no handlers; SyncButton skips it for the same reason.
  if (view.separator) return gtk_vseparator_new();
  GtkWidget* button = gtk_button_new();
  g_signal_connect(button, "clicked", G_CALLBACK(Pressed), &view);
  return button;
}

GtkWidget* NewComboBox(_t_QVView& view) {
  GtkWidget* combo = gtk_combo_box_entry_new_text();
  // The text entry inside the combo box is kept as the inner widget, since text, typing and focus
  // all go through it.
  view.inner = gtk_bin_get_child(GTK_BIN(combo));
  g_signal_connect(view.inner, "activate", G_CALLBACK(Activated), &view);
  g_signal_connect(view.inner, "changed", G_CALLBACK(Typed), &view);
  g_signal_connect(combo, "changed", G_CALLBACK(Chosen), &view);
  return combo;
}

GtkWidget* NewLabel(_t_QVView& view) {
  // A label has no window of its own to receive presses, so an event box catches them. Its window
  // is invisible and leaves the background of the parent showing.
  GtkWidget* box = gtk_event_box_new();
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), false);
  view.inner = gtk_label_new("");
  gtk_container_add(GTK_CONTAINER(box), view.inner);
  g_signal_connect(box, "button-press-event", G_CALLBACK(Clicked), &view);
  return box;
}

// A parent can leave out a child without changing the child's own shown flag; Sync combines the
// two.
bool Ignored(const _t_QVView& view) {
  return view.parent &&
         std::ranges::find(view.parent->ignored, &view) != view.parent->ignored.end();
}

void SyncContainer(_t_QVView& view) {
  const auto [border, background, offsets] = Parts(view);
  const QVRect& sides = view.borderThicknesses;
  gtk_alignment_set_padding(GTK_ALIGNMENT(border), sides.top, sides.bottom, sides.left,
                            sides.right);
  // The border is the outer box's background, seen through the padding around the inner background
  // box.
  SetColor(view.widget, view.borderColor, false);
  SetColor(background, view.background, false);
  gtk_alignment_set_padding(GTK_ALIGNMENT(offsets), view.offsets.top, view.offsets.bottom,
                            view.offsets.left, view.offsets.right);
  const auto [x, xScale] = Alignment(view.hAlign);
  const auto [y, yScale] = Alignment(view.vAlign);
  gtk_alignment_set(GTK_ALIGNMENT(offsets), x, y, xScale, yScale);
  // A size of -1 asks for the widget's natural size.
  gtk_widget_set_size_request(view.widget, view.minWidth > 0 ? view.minWidth : -1, -1);
  if (view.kind == ViewKind::kTableContainer) {
    gtk_table_set_col_spacings(GTK_TABLE(view.inner), view.hGutter);
    gtk_table_set_row_spacings(GTK_TABLE(view.inner), view.vGutter);
  } else {
    gtk_box_set_spacing(GTK_BOX(view.inner), view.hGutter);
  }
  if (view.window) {
    const std::string title = view.text.empty() ? view.name : ToUtf8(view.text);
    gtk_window_set_title(GTK_WINDOW(view.window), title.c_str());
  }
}

void SyncLabel(_t_QVView& view) {
  gtk_label_set_text(GTK_LABEL(view.inner), ToUtf8(view.text).c_str());
  // The list is built afresh each time, so attributes from an earlier call do not linger. The
  // label takes its own reference, and ours is released below.
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes,
                         pango_attr_weight_new(static_cast<PangoWeight>(
                             kBoldOrItalicWeight[(view.fontFlags & kQVFontBold) != 0])));
  if (view.fontFlags & kQVFontItalic) {
    pango_attr_list_insert(attributes, pango_attr_style_new(PANGO_STYLE_ITALIC));
  }
  if (view.fontFlags & kQVFontSmall) {
    pango_attr_list_insert(attributes, pango_attr_scale_new(PANGO_SCALE_SMALL));
  }
  gtk_label_set_attributes(GTK_LABEL(view.inner), attributes);
  pango_attr_list_unref(attributes);
  SetColor(view.inner, view.textColor, true);
}

void SyncButton(_t_QVView& view) {
  if (view.separator) return;
  const auto [compute, clientData] = view.computeIcon;
  // A callback, when there is one, takes precedence over the stored icon and is asked again at
  // each Sync.
  const QVIcon icon = compute ? compute(&view, clientData) : view.icon;
  const char* stock = nullptr;
  for (const auto& known : kStockIcons) {
    if (icon && icon->name == known.icon) stock = known.stock;
  }
  GtkButton* button = GTK_BUTTON(view.widget);
  gtk_button_set_image(
      button, stock ? gtk_image_new_from_stock(stock, GTK_ICON_SIZE_SMALL_TOOLBAR) : nullptr);
  // A button without a stock image shows its text even when the label flag is off, since it would
  // otherwise be blank.
  const bool labelled = (view.textAttributes & kQVShowLabel) || !stock;
  // The temporary string lives until the end of the call, and GTK copies the label, so the pointer
  // is not kept.
  gtk_button_set_label(button, labelled ? ToUtf8(view.text).c_str() : nullptr);
  gtk_button_set_relief(button, view.marked ? GTK_RELIEF_NORMAL : GTK_RELIEF_NONE);
  gtk_widget_set_tooltip_text(view.widget, view.help.empty() ? nullptr : view.help.c_str());
}

void SyncComboBox(_t_QVView& view) {
  const std::string text = ToUtf8(view.text);
  // Setting the same text again would move the user's cursor and emit needless changes, so it is
  // set only when it differs.
  if (text != gtk_entry_get_text(GTK_ENTRY(view.inner))) {
    gtk_entry_set_text(GTK_ENTRY(view.inner), text.c_str());
  }
}

GtkWidget* Focusable(const _t_QVView& view) {
  return view.kind == ViewKind::kComboBox ? view.inner : view.widget;
}

}  // namespace

// Creates the widgets but leaves text, colours and visibility to Sync, and children to Attach. The
// signal handlers hold the address of the view, which must therefore stay put until Destroy.
void Build(_t_QVView& view) {
  switch (view.kind) {
    case ViewKind::kContainer:
    case ViewKind::kTableContainer:
      view.widget = NewContainer(view);
      break;
    case ViewKind::kStaticText:
      view.widget = NewLabel(view);
      break;
    case ViewKind::kPropertyButton:
      view.widget = NewButton(view);
      break;
    case ViewKind::kComboBox:
      view.widget = NewComboBox(view);
      break;
  }
  // Turns the new widget's floating reference into one that the view owns, so the widget survives
  // being taken out of its container in Attach.
  g_object_ref_sink(view.widget);
  // Shows the inner parts as well, because Sync later switches only the outer widget. A window
  // made below stays hidden until Sync shows it.
  gtk_widget_show_all(view.widget);
  if (!view.parent) {
    view.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_resizable(GTK_WINDOW(view.window), true);
    gtk_container_add(GTK_CONTAINER(view.window), view.widget);
    g_signal_connect(view.window, "delete-event", G_CALLBACK(Closing), &view);
  }
}

// Run this for a nested container before its parent: GTK destroys child widgets along with the
// parent, and Parts would then find the nesting gone.
void Destroy(_t_QVView& view) {
  // Handlers are found by the view's address and removed first, so nothing emitted during
  // destruction reaches a view that is going away.
  for (GtkWidget* widget : {view.window, view.inner, view.widget}) {
    if (widget)
      g_signal_handlers_disconnect_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                           &view);
  }
  if (view.kind == ViewKind::kContainer || view.kind == ViewKind::kTableContainer) {
    const auto parts = Parts(view);
    g_signal_handlers_disconnect_matched(parts.background, G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                         nullptr, &view);
  }
  // Destroying the window destroys the widget inside it too, but the view's reference keeps the
  // pointer valid for the two calls below.
  if (view.window) gtk_widget_destroy(view.window);
  gtk_widget_destroy(view.widget);
  g_object_unref(view.widget);
  view.widget = view.inner = view.window = nullptr;
}

// Takes out all present children and puts them back in the order of the view's list, which covers
// additions, removals and moves alike. The children must have been built already.
void Attach(_t_QVView& parent) {
  GtkContainer* inner = GTK_CONTAINER(parent.inner);
  const Owned<GList*, g_list_free> present(gtk_container_get_children(inner));
  for (GList* item = present.get(); item; item = item->next) {
    gtk_container_remove(inner, GTK_WIDGET(item->data));
  }
  const auto count = static_cast<guint>(parent.children.size());
  const guint columns = parent.kind == ViewKind::kTableContainer
                            ? static_cast<guint>(parent.columns)
                            : std::max(count, 1U);
  if (parent.kind == ViewKind::kTableContainer) {
    // Rounds up to whole rows: 5 children in 3 columns need (5 + 2) / 3 = 2. An empty table still
    // gets one row, and the column count must not be 0. Resizing follows the removal because GTK
    // does not shrink a table below its occupied cells.
    gtk_table_resize(GTK_TABLE(inner), std::max((count + columns - 1) / columns, 1U), columns);
  }
  for (guint i = 0; i < count; ++i) {
    const _t_QVView& child = *parent.children[i];
    if (parent.kind == ViewKind::kTableContainer) {
      const auto x =
          static_cast<GtkAttachOptions>(GTK_FILL | (child.expandsHorizontally ? GTK_EXPAND : 0));
      const auto y =
          static_cast<GtkAttachOptions>(GTK_FILL | (child.expandsVertically ? GTK_EXPAND : 0));
      // Fills row by row: with 3 columns, child 4 goes to column 1 of row 1, counting from 0.
      const guint column = i % columns;
      const guint row = i / columns;
      gtk_table_attach(GTK_TABLE(inner), child.widget, column, column + 1, row, row + 1, x, y, 0,
                       0);
    } else {
      gtk_box_pack_start(GTK_BOX(inner), child.widget, child.expandsHorizontally,
                         child.expandsHorizontally, 0);
    }
  }
}

// Brings the widgets in line with the view's fields and can be repeated at will. Quiet covers the
// whole of it, so that Chosen does not take these changes for the user's.
void Sync(_t_QVView& view) {
  const Quiet quiet;
  switch (view.kind) {
    case ViewKind::kContainer:
    case ViewKind::kTableContainer:
      SyncContainer(view);
      break;
    case ViewKind::kStaticText:
      SyncLabel(view);
      break;
    case ViewKind::kPropertyButton:
      SyncButton(view);
      break;
    case ViewKind::kComboBox:
      SyncComboBox(view);
      break;
  }
  // A property button must be enabled itself and also be allowed by its own check.
  const bool enabled = view.enabled && (view.kind != ViewKind::kPropertyButton ||
                                        HostPropertyButtonView_GetShouldEnable(&view));
  gtk_widget_set_sensitive(view.widget, enabled);
  if (view.kind == ViewKind::kStaticText) {
    gtk_widget_set_state(view.inner, view.selected ? GTK_STATE_SELECTED : GTK_STATE_NORMAL);
  }
  gtk_widget_set_visible(view.widget, view.shown && !Ignored(view));
  if (view.window) gtk_widget_set_visible(view.window, view.shown);
}

void SetItems(_t_QVView& view) {
  const Quiet quiet;
  GtkComboBox* combo = GTK_COMBO_BOX(view.widget);
  GtkTreeModel* model = gtk_combo_box_get_model(combo);
  // Clearing emits a change with no active item, which Quiet and the index check in Chosen both
  // hold back.
  gtk_list_store_clear(GTK_LIST_STORE(model));
  for (const std::u16string& item : view.items) {
    gtk_combo_box_append_text(combo, ToUtf8(item).c_str());
  }
  // Replacing the items must not lose the view's text, which need not be one of them.
  SyncComboBox(view);
}

void Focus(_t_QVView& view) { gtk_widget_grab_focus(Focusable(view)); }

bool HasFocus(const _t_QVView& view) { return gtk_widget_is_focus(Focusable(view)); }

void Invalidate(_t_QVView& view) { gtk_widget_queue_draw(view.widget); }

// Gives left, top, right and bottom relative to the parent's outer widget, border included: a view
// at x 10 that is 80 wide ends at 90. A view without a parent starts at 0, 0. When false is
// returned, the rectangle is left as it was.
bool Allocation(const _t_QVView& view, QVRect& rect) {
  if (!gtk_widget_get_realized(view.widget) || !gtk_widget_get_visible(view.widget)) return false;
  GtkAllocation allocation;
  gtk_widget_get_allocation(view.widget, &allocation);
  gint x = 0;
  gint y = 0;
  if (view.parent &&
      !gtk_widget_translate_coordinates(view.widget, view.parent->widget, 0, 0, &x, &y)) {
    return false;
  }
  rect = {x, y, x + allocation.width, y + allocation.height};
  return true;
}

void* Window(const _t_QVView& view) {
  GtkWidget* top = gtk_widget_get_toplevel(view.widget);
  // GTK returns the topmost ancestor even when that is no window, as for a view not yet placed in
  // one, so this is checked before it is handed out.
  return gtk_widget_is_toplevel(top) ? top : nullptr;
}

}  // namespace host::view_widgets
