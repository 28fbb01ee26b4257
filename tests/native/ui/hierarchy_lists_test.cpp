// Hierarchy lists of the real dialog manager, with and without their tree widget.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <utility>

#include "foundation/extension.h"
#include "foundation/text.h"
#include "gtk/dialog_model.h"
#include "gtk/gui.h"
#include "tezra/host/suites.h"
#include "ui/framework/item.h"
#include "ui/framework/suites.h"
#include "ui/framework/utils.h"

namespace {

int s_gone = 0;

struct Counted : BaseWDGListEntry {
  using BaseWDGListEntry::BaseWDGListEntry;
  ~Counted() override { ++s_gone; }
};

class HierarchyLists : public testing::Test {
 protected:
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
  const WDGListEntry a1 = Add(children, "A1", true);
  EXPECT_FALSE(Selected(a));
  EXPECT_TRUE(Selected(a1));
  EXPECT_EQ(getWDGHierarchyList()->GetParentEntry(children), a);
  EXPECT_EQ(getWDGHierarchyList()->NumberOfSelectedEntries(top_), 1);
  EXPECT_EQ(getWDGHierarchyList()->IndexSelectedEntry(top_, 0), a1);

  WDGUtils::SmartSelect(b, true);
  EXPECT_FALSE(Selected(a1));
  EXPECT_TRUE(Selected(b));
  WDGUtils::SmartSelect(b, false);
  EXPECT_EQ(getWDGHierarchyList()->NumberOfSelectedEntries(top_), 0);
  EXPECT_EQ(getWDGHierarchyList()->GetItemList(getWDGDialog()->GetItem(dialog_, WDGCode("font"))),
            nullptr);
}

TEST_F(HierarchyLists, EntryObjectsGoWithTheirEntriesOnce) {
  Open();
  auto* kept = new Counted(top_, nullptr);
  auto* removed = new Counted(top_, nullptr);
  new Counted(getWDGListEntry()->GetChildList(kept->handle()), nullptr);
  delete removed;
  EXPECT_EQ(getWDGHierarchyList()->CountEntries(top_), 1);
  EXPECT_EQ(s_gone, 1);
  WDGUtils::RemoveAllEntriesFromHierarchy(top_);
  EXPECT_EQ(getWDGHierarchyList()->CountEntries(top_), 0);
  EXPECT_EQ(s_gone, 3);

  new Counted(top_, nullptr);
  getWDGDialog()->Destroy(std::exchange(dialog_, nullptr));
  EXPECT_EQ(s_gone, 4);
}

TEST_F(HierarchyLists, TheTreeShowsTheEntriesAndTakesTheUsersChoice) {
  host::StartGui();
  g_log_set_always_fatal(G_LOG_LEVEL_CRITICAL);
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
  EXPECT_TRUE(gtk_tree_selection_path_is_selected(selection, child));
  gtk_tree_path_free(child);

  gtk_tree_selection_select_iter(selection, &row);
  EXPECT_TRUE(Selected(a));
  EXPECT_FALSE(Selected(a1));
}

}  // namespace
