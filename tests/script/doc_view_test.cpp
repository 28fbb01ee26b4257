// What the document's window shows: its page, layout, zoom, pane and drawing.
#include "support/script_test.h"

namespace {

using DocView = ScriptTest;

TEST_F(DocView, SettingsOfTheWindow) {
  Open(PdfBuilder(3).Catalog("/PageLayout /TwoPageRight /PageMode /UseThumbs"));
  Expect({{"[pageNum, layout, zoom, zoomType, pane, wireframe].join()",
           "0,TwoPageRight,100,NoVary,T,false"},
          {"pageNum = 2; layout = 'OneColumn'; layout = 'onecolumn'; [pageNum, layout].join()",
           "2,OneColumn"},
          {"zoom = 8.33; zoom", "8"},
          {"zoom = 6400; zoom", "6400"},
          {"zoom = 33.335; zoom", "33"},
          {"zoom = 8.32", Throws("RangeError")},
          {"zoom = 'big'", Throws("RangeError")},
          {"zoomType = 'FitWidth'; [zoomType, zoom].join()", "FitWidth,33"},
          {"zoomType = 'fitwidth'", Throws("InvalidSetError")},
          {"pane = 'bookmarks'; pane", "B"},
          {"pane = 'layers'; pane", "L"},
          {"pane = ''; pane", "D"},
          {"wireframe = 1; wireframe", "true"},
          {"pageNum = 3", Throws("RaiseError")}});
}

}  // namespace
