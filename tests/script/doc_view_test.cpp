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

TEST_F(DocView, NamedDestinationsAndScrolling) {
  Open(PdfBuilder(3)
           .Names("/Dests << /Names [(second) [" + PdfBuilder::PageReference(1) +
                  " /XYZ 0 700 null]] >>")
           .Catalog("/Dests << /third [" + PdfBuilder::PageReference(2) + " /Fit] >>"));
  Expect({{"gotoNamedDest('second'); pageNum", "1"},
          {"gotoNamedDest('third'); pageNum", "2"},
          {"gotoNamedDest('fourth')", Throws("InvalidArgsError")},
          {"gotoNamedDest('')", Throws("TypeError", "cName")},
          {"scroll(100, 200); pageNum", "2"}});
}

}  // namespace
