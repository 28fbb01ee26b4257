// Hierarchy lists of the real dialog manager, with and without their tree widget.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/extension.h"
#include "foundation/text.h"
#include "gtk/dialog_model.h"
#include "native/own_process.h"
#include "tezra/host/suites.h"
#include "ui/framework/item.h"
#include "ui/framework/suites.h"
#include "ui/framework/utils.h"

namespace {

// Tests hierarchy lists by driving the dialog manager's suites: entries are added, selected,
// drawn, offered keys and destroyed, partly as plain data and partly through the GTK tree view.
// Each test calls Open, which creates a dialog with one list and keeps its top level, from which
// child levels are reached through their parent entries. Objects bound to entries share one
// counter of destructor runs, reset by the fixture, so its numbers belong to the running test
// alone. Tests that look at widgets first call StartGuiInOwnProcess and return if it answers
// false, before any dialog exists.
int s_gone = 0;

struct Counted : BaseWDGListEntry {
  using BaseWDGListEntry::BaseWDGListEntry;
  // Runs both when a test deletes the object and when removing the entry does, so an object that
  // went twice or not at all would show in the count.
  ~Counted() override { ++s_gone; }
};

// Rendered pixels carry alpha in the top byte, then red, green and blue: this is opaque red.
constexpr uint32_t kRed = 0xFFFF0000;

// Draws itself red, takes the key 'x' and counts the user's changes.
struct Red : Counted {
  using Counted::Counted;
  void Draw(WDGDrawer drawer) override {
    // A full component is 0x10000 here and arrives as 0xFF in the rendered pixel, which makes the
    // result comparable with kRed.
    constexpr PDColorValueRec kRedColor{PDColorSpace::kRGB, {0x10000, 0, 0, 0}};
    getWDGDrawer()->SetColor(drawer, &kRedColor);
    getWDGDrawer()->FillRect(drawer, getWDGDrawer()->GetBoundsRect(drawer));
  }
  bool Track(WDGTracker tracker) override { return getWDGTracker()->GetVirtualKey(tracker) == 'x'; }
  void Notify(WDGNotifier notifier) override {
    if (IsNotification(notifier, kWDGUserChanged)) ++changes;
  }
  int changes = 0;
};

class HierarchyLists : public testing::Test {
 protected:
  HierarchyLists() { s_gone = 0; }
  // ASSERT_NE returns from the enclosing function, so this cannot be done in the constructor.
  // Widget tests also have to start the GUI before the dialog is created.
  void Open() {
    dialog_ = getWDGUITConversionSuite()->CreateDialog(HostSuites_GetPluginRef(gExtensionID),
                                                       "wdgJSPrefs", 5700, 0, nullptr, nullptr, 0);
    ASSERT_NE(dialog_, nullptr);
    item_ = getWDGItem()->Create(dialog_, WDGCode("tree"), kWDGHierarchyListType, {0, 0, 200, 200},
                                 nullptr, nullptr);
    top_ = getWDGHierarchyList()->GetItemList(item_);
    ASSERT_NE(top_, nullptr);
  }
  ~HierarchyLists() override {
    // The dialog is null when a test returned before Open, or destroyed the dialog itself.
    if (dialog_) getWDGDialog()->Destroy(dialog_);
  }

  static WDGListEntry Add(WDGHierarchyList list, const char* text, bool select) {
    return WDGUtils::AddStringToItemHierarchyList(list, CQSText::FromUtf8(text).get(), select, 1);
  }
  static bool Selected(WDGListEntry entry) { return getWDGListEntry()->IsSelected(entry); }

  WDGDialog dialog_ = nullptr;
  WDGItem item_ = nullptr;
  WDGHierarchyList top_ = nullptr;
};

TEST_F(HierarchyLists, OneEntryOfTheWholeListIsSelectedAtATime) {
  Open();
  const WDGListEntry a = Add(top_, "A", true);
  const WDGListEntry b = Add(top_, "B", false);
  const WDGHierarchyList children = getWDGListEntry()->GetChildList(a);
  // The entry is selected in a child level, yet this takes the selection from its parent A: the
  // levels share one selection.
  const WDGListEntry a1 = Add(children, "A1", true);
  EXPECT_FALSE(Selected(a));
  EXPECT_TRUE(Selected(a1));
  EXPECT_EQ(getWDGHierarchyList()->GetParentEntry(children), a);
  // Asked of the top level, the count and the index also cover selected entries of the levels
  // below.
  EXPECT_EQ(getWDGHierarchyList()->NumberOfSelectedEntries(top_), 1);
  EXPECT_EQ(getWDGHierarchyList()->IndexSelectedEntry(top_, 0), a1);

  WDGUtils::SmartSelect(b, true);
  EXPECT_FALSE(Selected(a1));
  EXPECT_TRUE(Selected(b));
  WDGUtils::SmartSelect(b, false);
  EXPECT_EQ(getWDGHierarchyList()->NumberOfSelectedEntries(top_), 0);
  // An item that holds no hierarchy list answers null.
  EXPECT_EQ(getWDGHierarchyList()->GetItemList(getWDGDialog()->GetItem(dialog_, WDGCode("font"))),
            nullptr);
}

TEST_F(HierarchyLists, EntryObjectsGoWithTheirEntriesOnce) {
  Open();
  // The test does not delete this object; its entry takes it along when it is removed below.
  auto* kept = new Counted(top_, nullptr);
  auto* removed = new Counted(top_, nullptr);
  new Counted(getWDGListEntry()->GetChildList(kept->handle()), nullptr);
  // Deleting the object also removes its entry, so the top level goes from two entries to one.
  delete removed;
  EXPECT_EQ(getWDGHierarchyList()->CountEntries(top_), 1);
  EXPECT_EQ(s_gone, 1);
  WDGUtils::RemoveAllEntriesFromHierarchy(top_);
  EXPECT_EQ(getWDGHierarchyList()->CountEntries(top_), 0);
  // The one deleted by hand, then the kept one and the one in its child level: 1 + 2 = 3.
  EXPECT_EQ(s_gone, 3);

  new Counted(top_, nullptr);
  // The member is cleared so that the fixture's destructor does not destroy the dialog a second
  // time.
  getWDGDialog()->Destroy(std::exchange(dialog_, nullptr));
  EXPECT_EQ(s_gone, 4);
}

TEST_F(HierarchyLists, ABoundEntryServesItsLevelAndTheOthersGetTheDefaults) {
  Open();
  const WDGListEntry plain = Add(top_, "Plain", false);
  auto* red = new Red(top_, nullptr);
  // This entry lies in a level without any bound object, while "Plain" shares its level with the
  // red one. Both must get the default drawing.
  const WDGListEntry child = Add(getWDGListEntry()->GetChildList(plain), "Child", false);

  EXPECT_EQ(host::RenderListEntry(red->handle()).front(), kRed);
  for (const WDGListEntry other : {plain, child}) {
    const std::vector<uint32_t> pixels = host::RenderListEntry(other);
    EXPECT_EQ(std::ranges::count(pixels, kRed), 0);
    // Some pixel with nonzero alpha proves that the default drew something, as a blank picture
    // would pass the check for red too.
    EXPECT_GT(std::ranges::count_if(pixels, [](uint32_t pixel) { return pixel >> 24 != 0; }), 0);
  }

  const auto key = [&] {
    return host::Track(*dialog_, item_, {.action = kWDGKeyStroke, .virtualKey = 'x'});
  };
  WDGUtils::SmartSelect(red->handle(), true);
  host::Notify(*item_, kWDGUserChanged);
  EXPECT_EQ(red->changes, 1);
  EXPECT_TRUE(key());
  WDGUtils::SmartSelect(child, true);
  // The notification goes to the list again, but the selected entry is now the child, so the red
  // object's count stays at 1.
  host::Notify(*item_, kWDGUserChanged);
  EXPECT_EQ(red->changes, 1);
  EXPECT_FALSE(key());
}

TEST_F(HierarchyLists, TheTreeShowsWhatAnEntryDraws) {
  if (!StartGuiInOwnProcess()) return;
  Open();
  Add(getWDGListEntry()->GetChildList(Add(top_, "Plain", false)), "Child", false);
  auto* red = new Red(top_, nullptr);
  GtkTreeView* view = GTK_TREE_VIEW(item_->content);
  GtkTreeModel* model = gtk_tree_view_get_model(view);
  GtkTreeViewColumn* column = gtk_tree_view_get_column(view, 0);
  const auto shown = [&](const char* path, GdkPixbuf** picture, gboolean* textShown) {
    GtkTreeIter row;
    ASSERT_TRUE(gtk_tree_model_get_iter_from_string(model, &row, path));
    // Runs the column's data functions for this row, so the renderers hold its values without the
    // tree having to be painted.
    gtk_tree_view_column_cell_set_cell_data(column, model, &row, false, false);
    // The first renderer shows the picture and the second the text. The returned list belongs to
    // the caller, the renderers in it do not.
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column));
    g_object_get(cells->data, "pixbuf", picture, nullptr);
    g_object_get(cells->next->data, "visible", textShown, nullptr);
    g_list_free(cells);
  };
  GdkPixbuf* picture = nullptr;
  gboolean textShown = false;
  // A level without procedures shows its text; the level of the bound entry is drawn, by the
  // default for the entry without an object.
  shown("0:0", &picture, &textShown);
  EXPECT_EQ(picture, nullptr);
  EXPECT_TRUE(textShown);
  for (const auto& [path, drawnRed] : {std::pair("1", true), std::pair("0", false)}) {
    shown(path, &picture, &textShown);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_pixels(picture)[0] == 0xFF, drawnRed) << path;
    EXPECT_FALSE(textShown);
    // g_object_get handed out a reference of its own, which has to be released for each picture.
    g_object_unref(picture);
  }

  // The user's choice in the tree reaches the entry.
  GtkTreeIter row;
  ASSERT_TRUE(gtk_tree_model_iter_nth_child(model, &row, nullptr, 1));
  // Selecting through GTK is enough here; no host::Notify is needed for the entry to hear of it.
  gtk_tree_selection_select_iter(gtk_tree_view_get_selection(view), &row);
  EXPECT_EQ(red->changes, 1);
}

TEST_F(HierarchyLists, TheTreeShowsTheEntriesAndTakesTheUsersChoice) {
  if (!StartGuiInOwnProcess()) return;
  Open();
  const WDGListEntry a = Add(top_, "A", false);
  const WDGListEntry a1 = Add(getWDGListEntry()->GetChildList(a), "A1", true);
  GtkTreeView* view = GTK_TREE_VIEW(item_->content);
  GtkTreeModel* model = gtk_tree_view_get_model(view);
  GtkTreeIter row;
  ASSERT_TRUE(gtk_tree_model_get_iter_first(model, &row));
  EXPECT_EQ(gtk_tree_model_iter_n_children(model, &row), 1);
  GtkTreeSelection* selection = gtk_tree_view_get_selection(view);
  GtkTreePath* child = gtk_tree_path_new_from_string("0:0");
  // GTK answers false for a row below a collapsed parent, so this also requires that the tree
  // shows the child level.
  EXPECT_TRUE(gtk_tree_selection_path_is_selected(selection, child));
  gtk_tree_path_free(child);

  // The iterator still stands on the first top row, A, whose selection must take the place of its
  // child's.
  gtk_tree_selection_select_iter(selection, &row);
  EXPECT_TRUE(Selected(a));
  EXPECT_FALSE(Selected(a1));
}

}  // namespace
