// Selecting in lists of the real dialog manager and showing pictures in them, with its widgets and
// without them.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "foundation/extension.h"
#include "foundation/host_error.h"
#include "foundation/str_class.h"
#include "foundation/text.h"
#include "foundation/unix/language.h"
#include "gtk/dialog_model.h"
#include "native/own_process.h"
#include "tezra/host/suites.h"
#include "ui/framework/item.h"
#include "ui/framework/suites.h"
#include "ui/framework/utils.h"

namespace {

// Run once without widgets, as the headless viewer does, and once with them.
class ListEntries : public testing::TestWithParam<bool> {
 protected:
  // The GUI is started only for the widget run, and before the dialog is created, because
  // elsewhere_ is declared ahead of dialog_. The dialog is created even when the test is over
  // here, so the destructor can destroy it without a check.
  ListEntries() : elsewhere_(GetParam() && !StartGuiInOwnProcess()) {
    dialog_ = getWDGUITConversionSuite()->CreateDialog(HostSuites_GetPluginRef(gExtensionID),
                                                       "wdgJSPrefs", 5700, 0, nullptr, nullptr, 0);
  }
  ~ListEntries() override { getWDGDialog()->Destroy(dialog_); }

  WDGItem NewList(WDGItemID id, const char* type) const {
    const WDGItem list =
        getWDGItem()->Create(dialog_, id, type, {0, 0, 120, 120}, nullptr, nullptr);
    // Whether an item has a widget depends on the run alone; the tests rely on this when they
    // reach into GTK.
    EXPECT_EQ(list->widget != nullptr, GetParam());
    for (const char* text : {"Alpha", "Beta", "Gamma"}) {
      // The three entries get the indexes 0 to 2, and none starts selected.
      WDGUtils::AddStringToItemList(list, CQSText::FromUtf8(text).get(), false, 0);
    }
    return list;
  }
  static WDGEntry At(WDGItem list, int32_t index) { return getWDGList()->IndexEntry(list, index); }
  // Answers one flag for each entry in list order, separators included, so that a whole selection
  // can be compared at once.
  static std::vector<bool> Selected(WDGItem list) {
    std::vector<bool> selected;
    for (int32_t i = 0; i < getWDGList()->CountEntries(list); ++i) {
      selected.push_back(getWDGEntry()->IsSelected(At(list, i)));
    }
    return selected;
  }

  // The test ran with widgets in a process of its own, and is over here.
  const bool elsewhere_;
  WDGDialog dialog_ = nullptr;
};

TEST_P(ListEntries, SeveralEntriesStaySelectedOnlyWhereTheListAllowsIt) {
  if (elsewhere_) return;
  const WDGItem several = NewList(WDGCode("sevl"), kWDGSeveralListBoxType);
  const WDGItem single = NewList(WDGCode("onel"), kWDGListBoxType);
  EXPECT_EQ(WDGUtils::GetItemListKind(several), WDGUtils::ListKind::kListBox);
  // Entry 2 is selected before entry 0. The first list keeps both, while in the single one the
  // later choice replaces the earlier.
  for (const WDGItem list : {several, single}) {
    WDGUtils::SmartSelect(At(list, 2), true);
    WDGUtils::SmartSelect(At(list, 0), true);
  }
  EXPECT_EQ(Selected(several), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(Selected(single), (std::vector<bool>{true, false, false}));
  // The first selected entry answers for the list.
  EXPECT_EQ(WDGUtils::GetIndexOfSelectedEntry(several), 0);
  // With entry 0 deselected, the first selected one is entry 2.
  WDGUtils::SmartSelect(At(several, 0), false);
  EXPECT_EQ(WDGUtils::GetIndexOfSelectedEntry(several), 2);

  // The answer is the number of entries in the list, not of those that became selected: the single
  // list below answers 3 as well.
  EXPECT_EQ(WDGUtils::SelectAllEntries(several, true), 3);
  EXPECT_EQ(Selected(several), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(WDGUtils::SelectAllEntries(single, true), 3);
  // Selecting all leaves a single list as it was, with entry 0 still selected from the loop above.
  EXPECT_EQ(Selected(single), (std::vector<bool>{true, false, false}));
  for (const WDGItem list : {several, single}) {
    EXPECT_EQ(WDGUtils::SelectAllEntries(list, false), 3);
    // -1 stands for no selection.
    EXPECT_EQ(WDGUtils::GetIndexOfSelectedEntry(list), -1);
  }

  if (!GetParam()) return;
  // What the user selects in the widget is what the list answers.
  GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(several->content));
  // GTK reports the change to the dialog item, so the list's own answers follow without a call to
  // the host.
  gtk_tree_selection_select_all(selection);
  EXPECT_EQ(Selected(several), (std::vector<bool>{true, true, true}));
  GtkTreeIter row;
  gtk_tree_model_get_iter_first(gtk_tree_view_get_model(GTK_TREE_VIEW(several->content)), &row);
  gtk_tree_selection_unselect_iter(selection, &row);
  // Row 0 was deselected in the widget, which leaves entry 1 as the first selected one.
  EXPECT_EQ(WDGUtils::GetIndexOfSelectedEntry(several), 1);
}

TEST_P(ListEntries, SeparatorsCountAsEntriesButAreNeverSelected) {
  if (elsewhere_) return;
  for (const char* type : {kWDGSeveralListBoxType, kWDGPopupListType}) {
    // Names the list type in a failure message, since both types run through the same checks.
    SCOPED_TRACE(type);
    const WDGItem list = NewList(WDGCode("sepl"), type);
    // The separator follows the three texts at index 3, and "Delta" comes after it at 4, which
    // makes five entries.
    const WDGEntry separator = WDGUtils::AddSeparatorToItemList(list);
    WDGUtils::AddStringToItemList(list, CQSText::FromUtf8("Delta").get(), false, 0);
    ASSERT_EQ(getWDGList()->CountEntries(list), 5);
    EXPECT_EQ(getWDGEntry()->GetIndex(separator), 3);
    EXPECT_EQ(getWDGEntry()->GetTextLengthW(separator), 0);

    // Choosing the separator by its index is ignored, so the list still has no selection.
    WDGUtils::SetSelectedEntryByIndex(list, 3);
    EXPECT_EQ(WDGUtils::GetIndexOfSelectedEntry(list), -1);
    WDGUtils::SelectAllEntries(list, true);
    EXPECT_FALSE(getWDGEntry()->IsSelected(separator));
    if (GetParam()) {
      // A popup's model hangs on the combo box, which is the widget itself; a list box has its
      // tree view in content.
      GtkTreeModel* model = list->kind == ItemKind::kPopup
                                ? gtk_combo_box_get_model(GTK_COMBO_BOX(list->widget))
                                : gtk_tree_view_get_model(GTK_TREE_VIEW(list->content));
      GtkTreeIter row;
      ASSERT_TRUE(gtk_tree_model_iter_nth_child(model, &row, nullptr, 3));
      gboolean drawnAsLine = false;
      // Column 1 of either model holds the flag that a row is a separator. The -1 ends the
      // argument list.
      gtk_tree_model_get(model, &row, 1, &drawnAsLine, -1);
      EXPECT_TRUE(drawnAsLine);
    }
    // The next round creates its list under the same identifier, so this one has to go first.
    getWDGItem()->Destroy(list);
  }
}

TEST_P(ListEntries, ADialogsTitleReadsBackAsItWasSet) {
  if (elsewhere_) return;
  // The four escaped bytes are one character, U+1F600, which takes two UTF-16 units. Comparing
  // units thus shows that the pair survives.
  const CQSText title = CQSText::FromUtf8("Ünïcode \xF0\x9F\x98\x80 title");
  WDGUtils::SetQSText(dialog_, title.get());
  EXPECT_EQ(WDGUtils::GetQSText(dialog_).Units(), title.Units());
  if (GetParam()) {
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog_->window)),
                 "Ünïcode \xF0\x9F\x98\x80 title");
  }
  // A null text clears the title instead of leaving the old one.
  WDGUtils::SetQSText(dialog_, nullptr);
  EXPECT_TRUE(WDGUtils::GetQSText(dialog_).Units().empty());
}

TEST_P(ListEntries, AnEntryShowsAPictureFromTheResourcesOfItsLanguage) {
  if (elsewhere_) return;
  // The variable is in place before mdCommonInit runs. It replaces a value already set and stays
  // for the rest of the process.
  setenv("QORV_LANG", "DEU", true);
  mdCommonInit();
  const WDGItem list = NewList(WDGCode("picl"), kWDGListBoxType);
  const WDGEntry entry = At(list, 1);
  // Both sizes start at -1, so that a result of 0 by 0 must have been written by the call and
  // cannot be a leftover.
  const auto size = [&] {
    int32_t width = -1;
    int32_t height = -1;
    getWDGEntry()->GetPictureSize(entry, &width, &height);
    return std::pair(width, height);
  };
  // Neither this name nor the null one below finds a picture; the calls answer false and the entry
  // stays without one.
  EXPECT_FALSE(WDGUtils::AddPictureToItem(entry, 6500, "blue"));
  EXPECT_FALSE(WDGUtils::AddPictureToItem(entry, 6501, nullptr));
  EXPECT_EQ(size(), std::pair(0, 0));
  EXPECT_TRUE(WDGUtils::AddPictureToItem(entry, 6500, "red"));
  EXPECT_EQ(size(), std::pair(3, 2));
  if (GetParam()) {
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(list->content));
    GtkTreeIter row;
    ASSERT_TRUE(gtk_tree_model_iter_nth_child(model, &row, nullptr, 1));
    GdkPixbuf* shown = nullptr;
    // Column 2 holds the entry's picture. The model hands out a new reference, released below.
    gtk_tree_model_get(model, &row, 2, &shown, -1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(shown), 3);
    g_object_unref(shown);
  }

  // Bytes that are no picture are refused, and the entry keeps the one it has.
  constexpr char kNotAPicture[] = "\x89PNG but no more";
  // The bytes begin like a PNG file but break off, so the host raises an error, which
  // CatchHostError turns into a code to compare.
  EXPECT_NE(
      CatchHostError([&] { getWDGEntry()->SetPicture(entry, kNotAPicture, sizeof kNotAPicture); }),
      kNoError);
  EXPECT_EQ(size(), std::pair(3, 2));
  // Null with length 0 takes the picture away and is not an error.
  getWDGEntry()->SetPicture(entry, nullptr, 0);
  EXPECT_EQ(size(), std::pair(0, 0));
}

TEST_P(ListEntries, EntriesOfListsAndHierarchiesReadTheirTextsBack) {
  if (elsewhere_) return;
  const WDGItem list = NewList(WDGCode("txtl"), kWDGListBoxType);
  const WDGItem tree = getWDGItem()->Create(dialog_, WDGCode("txtt"), kWDGHierarchyListType,
                                            {0, 130, 120, 250}, nullptr, nullptr);
  // The branch is created with a null text; its first real one is set in the loop.
  const WDGListEntry branch = WDGUtils::AddStringToItemHierarchyList(
      getWDGHierarchyList()->GetItemList(tree), nullptr, false, 0);
  // Units go in sorted place, as host texts do.
  const WDGEntry beta = WDGUtils::InsertStringToItemList(list, u"beta", true, 7);
  // The order is Alpha, Beta, beta, Gamma. The new entry goes after the one that differs only in
  // case, and before Gamma although a small b has a higher code than a capital G.
  EXPECT_EQ(getWDGEntry()->GetIndex(beta), 2);
  EXPECT_EQ(getWDGEntry()->GetTag(beta), 7);
  EXPECT_EQ(WDGUtils::GetIndexOfSelectedEntry(list), 2);

  const WDGEntry entry = At(list, 0);
  for (const std::u16string_view text : {u"", u"Plain", u"Ünï \U0001F600"}) {
    const CQSText given(text);
    WDGUtils::SetQSText(entry, given.get());
    WDGUtils::SetQSText(branch, given.get());
    EXPECT_EQ(WDGUtils::GetQSText(entry).Units(), text);
    EXPECT_EQ(WDGUtils::GetQSText(branch).Units(), text);

    // A record read from one entry sets the same text on the other.
    const CTZStr fromEntry(WDGUtils::GetTZStrText(entry));
    const CTZStr fromBranch(WDGUtils::GetTZStrText(branch));
    ASSERT_NE(fromEntry.get(), nullptr);
    ASSERT_NE(fromBranch.get(), nullptr);
    // Clears the entry after its record was read, so the text it shows at the end can only have
    // come through the branch's record.
    WDGUtils::SetQSText(entry, nullptr);
    WDGUtils::SetTZStrText(branch, fromEntry.get());
    WDGUtils::SetTZStrText(entry, fromBranch.get());
    EXPECT_EQ(WDGUtils::GetQSText(entry).Units(), text);
    EXPECT_EQ(WDGUtils::GetQSText(branch).Units(), text);
  }
  // The cast chooses the overload for list entries, which answers null for a null entry.
  EXPECT_EQ(WDGUtils::GetTZStrText(static_cast<WDGEntry>(nullptr)), nullptr);
}

// The fixture does not reset this counter, so a test that checks it sets it to zero first.
int s_entriesGone = 0;

// Draws itself red, and counts what it is told.
class RedEntry : public BaseWDGEntry {
 public:
  using BaseWDGEntry::BaseWDGEntry;
  ~RedEntry() override { ++s_entriesGone; }

  void Draw(WDGDrawer drawer) override {
    constexpr PDColorValueRec kRed{PDColorSpace::kRGB, {0x10000, 0, 0, 0}};
    getWDGDrawer()->SetColor(drawer, &kRed);
    getWDGDrawer()->FillRect(drawer, getWDGDrawer()->GetBoundsRect(drawer));
  }
  bool Track(WDGTracker tracker) override { return getWDGTracker()->GetVirtualKey(tracker) == 'x'; }
  void Notify(WDGNotifier notifier) override {
    if (IsNotification(notifier, kWDGUserChanged)) ++changes;
  }

  int changes = 0;
};

TEST_P(ListEntries, OneBoundEntryServesTheWholeListAndGoesOnce) {
  if (elsewhere_) return;
  s_entriesGone = 0;
  const WDGItem list = NewList(WDGCode("objl"), kWDGListBoxType);
  // Given an entry, the constructor binds the object to it and the list keeps its length. Given a
  // list, as below, it appends a new entry: 3 + 1 = 4.
  auto* bound = new RedEntry(At(list, 1), nullptr);
  auto* added = new RedEntry(list, nullptr);
  ASSERT_EQ(getWDGList()->CountEntries(list), 4);
  EXPECT_EQ(added->list(), list);

  // The bound entry draws itself; the others are drawn by the host, with their text.
  constexpr uint32_t kRed = 0xFFFF0000;
  // The first pixel suffices for the bound entry, as it fills its whole bounds.
  EXPECT_EQ(host::RenderEntry(bound->handle()).front(), kRed);
  const std::vector<uint32_t> plain = host::RenderEntry(At(list, 0));
  EXPECT_EQ(std::ranges::count(plain, kRed), 0);
  EXPECT_GT(std::ranges::count_if(plain, [](uint32_t pixel) { return pixel >> 24 != 0; }), 0);

  // The selected entry is told of the user's change after the list, and offered keys.
  const auto choose = [&](int32_t index) {
    // With a widget, the selection made in GTK brings the notification along. Without one,
    // selecting by index changes only the state, and the user's change has to be sent separately.
    if (GetParam()) {
      GtkTreeIter row;
      GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(list->content));
      ASSERT_TRUE(gtk_tree_model_iter_nth_child(model, &row, nullptr, index));
      gtk_tree_selection_select_iter(gtk_tree_view_get_selection(GTK_TREE_VIEW(list->content)),
                                     &row);
    } else {
      WDGUtils::SetSelectedEntryByIndex(list, index);
      host::Notify(*list, kWDGUserChanged);
    }
  };
  choose(0);
  // Entry 0 has no object, and the bound one hears nothing of a choice that is not its own.
  EXPECT_EQ(bound->changes, 0);
  choose(1);
  EXPECT_EQ(bound->changes, 1);
  const auto key = [&](int32_t virtualKey) {
    // The answer is that of the selected entry's Track: 'x' is taken and 'y' refused while entry 1
    // is selected.
    return host::Track(*dialog_, list, {.action = kWDGKeyStroke, .virtualKey = virtualKey});
  };
  EXPECT_TRUE(key('x'));
  EXPECT_FALSE(key('y'));
  choose(0);
  // The selection has moved to an entry without an object, so even 'x' is no longer taken.
  EXPECT_FALSE(key('x'));

  if (GetParam()) {
    // The widget shows what the entry drew in place of its text.
    GtkTreeViewColumn* column = gtk_tree_view_get_column(GTK_TREE_VIEW(list->content), 0);
    GtkTreeIter row;
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(list->content));
    ASSERT_TRUE(gtk_tree_model_iter_nth_child(model, &row, nullptr, 1));
    // Loads the values of row 1 into the renderers, which otherwise keep those of the row they
    // handled last.
    gtk_tree_view_column_cell_set_cell_data(column, model, &row, false, false);
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column));
    GdkPixbuf* shown = nullptr;
    g_object_get(cells->data, "pixbuf", &shown, nullptr);
    // Starts as true, so that false below must come from the renderer.
    gboolean textShown = true;
    g_object_get(cells->next->data, "visible", &textShown, nullptr);
    g_list_free(cells);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_height(shown), kWDGDrawnEntryHeight);
    EXPECT_EQ(gdk_pixbuf_get_pixels(shown)[0], 0xFF);
    EXPECT_FALSE(textShown);
    g_object_unref(shown);
  }

  // Deleting an object removes its entry; removing entries deletes their objects, once.
  delete added;
  // The entry that came with the object is gone again, leaving the three from NewList.
  EXPECT_EQ(getWDGList()->CountEntries(list), 3);
  EXPECT_EQ(s_entriesGone, 1);
  new RedEntry(At(list, 2), nullptr);
  // Here it goes the other way: destroying the entry deletes the object bound to it just above.
  getWDGEntry()->Destroy(At(list, 2));
  EXPECT_EQ(s_entriesGone, 2);
  WDGUtils::RemoveAllEntries(list);
  // Only the object on entry 1 was left, so clearing the list adds one.
  EXPECT_EQ(s_entriesGone, 3);
  new RedEntry(list, nullptr);
  // The emptied list still accepts a new object, and destroying the whole item deletes that one
  // too.
  getWDGItem()->Destroy(list);
  EXPECT_EQ(s_entriesGone, 4);
}

// Each test runs twice, and the names tell the two runs apart as "Headless" and "Gtk".
INSTANTIATE_TEST_SUITE_P(Widgets, ListEntries, testing::Bool(),
                         [](const auto& info) { return info.param ? "Gtk" : "Headless"; });

}  // namespace

namespace {

TEST(ListLayouts, AMultilistRowIsAListBoxOfSeveralSelections) {
  const auto dialog = host::ReadLayout("lists", "1 list 0 0 50 50\n2 multilist 0 60 50 110\n", {});
  // The checks below index the items, so a wrong count has to end the test here.
  ASSERT_EQ(dialog->items.size(), 2U);
  EXPECT_FALSE(dialog->items[0]->several);
  EXPECT_TRUE(dialog->items[1]->several);
  // Both rows give a list box; the flag for several selections is what sets the second apart.
  EXPECT_EQ(dialog->items[1]->kind, ItemKind::kList);
}

}  // namespace
