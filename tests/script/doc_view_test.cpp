// What the document's window shows: its page, layout, zoom, pane and drawing.
#include "support/script_test.h"

namespace {

using DocView = ScriptTest;

TEST_F(DocView, SettingsOfTheWindow) {
  Open(PdfBuilder(3).Catalog("/PageLayout /TwoPageRight /PageMode /UseThumbs"));
  // A layout in the wrong case is ignored and OneColumn stays, while a wrong zoom raises an error.
  // The zoom reads as a whole number: 8.33 gives 8 and 33.335 gives 33. 8.33 is still accepted and
  // 8.32 is not. A pane is set by its word and read back as a letter.
  Expect({{"[pageNum, layout, zoom, zoomType, pane, wireframe].join()",
           "0,TwoPageRight,100,NoVary,T,false"},
          {"this.pageNum = 2; this.layout = 'OneColumn'; this.layout = 'onecolumn'; [pageNum, "
           "layout].join()",
           "2,OneColumn"},
          {"this.zoom = 8.33; zoom", "8"},
          {"this.zoom = 6400; zoom", "6400"},
          {"this.zoom = 33.335; zoom", "33"},
          {"this.zoom = 8.32", Throws("RangeError")},
          {"this.zoom = 'big'", Throws("RangeError")},
          {"this.pane = 'bookmarks'; pane", "B"},
          {"this.pane = 'layers'; pane", "L"},
          {"this.pane = ''; pane", "D"},
          {"this.wireframe = 1; wireframe", "true"},
          {"this.pageNum = 3", Throws("RaiseError")}});
}

// Without a screen the place is 640 by 800 pixels. The fit is there at once, and again on each page
// turned to, for the page as it is shown: cropped, and turned on its side.
TEST_F(DocView, AZoomThatFitsThePageIsThereAtOnce) {
  Open(PdfBuilder(3).Page(1, "/Rotate 90").Page(2, "/CropBox [0 0 320 400]"));
  // The zoom is pixels over points, rounded: 640/612 gives 105 and 800/792 gives 101, and FitPage
  // takes the smaller. On its side, page 1 is 792 wide and 612 high, so 640/792 gives 81 and
  // 800/612 gives 131. The cropped page gives 640/320, so 200. Setting a zoom by hand ends the fit
  // and puts the type back to NoVary.
  Expect({{"this.zoom = 33; this.zoomType = 'FitWidth'; [zoomType, zoom].join()", "FitWidth,105"},
          {"this.zoomType = 'FitHeight'; zoom", "101"},
          {"this.zoomType = 'FitPage'; zoom", "101"},
          {"this.zoomType = 'FitVisibleWidth'; zoom", "105"},
          {"this.zoomType = 'FitWidth'; this.pageNum = 1; zoom", "81"},
          {"this.zoomType = 'FitHeight'; zoom", "131"},
          {"this.zoomType = 'FitPage'; this.pageNum = 2; zoom", "200"},
          {"this.zoomType = 'NoVary'; this.zoom = 50; this.zoomType = 'Preferred'; zoom", "50"},
          {"this.zoomType = 'FitWidth'; this.zoom = 75; [zoomType, zoom].join()", "NoVary,75"},
          {"this.zoomType = 'fitwidth'", Throws("InvalidSetError")}});
}

TEST_F(DocView, TheWholeViewComesBack) {
  Open(PdfBuilder(3).Page(2, "/Rotate 90"));
  // The view is kept before anything changes, so assigning it must bring back page, zoom, layout
  // and pane together. Values that are no view, such as {} and 5, are ignored, but null is
  // refused. In viewState a zoom of 1 means 100 percent. Members that it cannot use, such as the
  // layout 'wide', leave their setting alone while the others take effect. The mouse stands at the
  // window's upper left corner, given in the page's unrotated space: 0,792 on page 0, but 0,0 on
  // page 2, which is turned by 90 degrees.
  Expect({{"var kept = view; this.pageNum = 2; this.zoom = 200; this.layout = 'TwoColumnLeft'; "
           "this.pane = 'T'; "
           "this.view = kept; [pageNum, zoom, layout, pane].join()",
           "0,100,SinglePage,D"},
          {"this.pageNum = 1; this.view = {}; this.view = 5; pageNum", "1"},
          {"this.view = null", Throws("InvalidSetError")},
          {"viewState.toSource()",
           "({pageViewLayoutMode:1, pageViewPageNum:1, pageViewZoomType:0, docViewMode:0, "
           "pageViewZoom:1, pageViewX:0, pageViewY:0})"},
          {"this.zoom = 150; var state = viewState; this.pageNum = 0; this.zoom = 100; "
           "this.viewState = state; "
           "[pageNum, zoom].join()",
           "1,150"},
          {"var o = eval(viewState.toSource()); o.pageViewLayoutMode = 3.6; o.pageViewPageNum = 2; "
           "this.viewState = o; [layout, pageNum].join()",
           "TwoColumnRight,2"},
          {"this.viewState = {pageViewLayoutMode: 'wide', docViewMode: 3}; [layout, pane].join()",
           "TwoColumnRight,B"},
          {"this.viewState = {pageViewPageNum: 0.5}", Throws("InvalidArgsError")},
          {"this.viewState = null", Throws("InvalidSetError")},
          {"this.viewState = {pageViewPageNum: 0}; [mouseX, mouseY].join()", "0,792"},
          {"this.pageNum = 2; [mouseX, mouseY].join()", "0,0"}});
}

TEST_F(DocView, NamedDestinationsAndScrolling) {
  // A PDF can keep named destinations in a name tree or in a dictionary of the catalog. There is
  // one of each here, so both places must be searched.
  Open(PdfBuilder(3)
           .Names("/Dests << /Names [(second) [" + PdfBuilder::PageReference(1) +
                  " /XYZ 0 700 null]] >>")
           .Catalog("/Dests << /third [" + PdfBuilder::PageReference(2) + " /Fit] >>"));
  // Each jump starts from another page than its target, so pageNum shows that it took place.
  // Scrolling moves within the page and leaves the number at 2.
  Expect({{"gotoNamedDest('second'); pageNum", "1"},
          {"gotoNamedDest('third'); pageNum", "2"},
          {"gotoNamedDest('fourth')", Throws("InvalidArgsError")},
          {"gotoNamedDest('')", Throws("TypeError", "cName")},
          {"scroll(100, 200); pageNum", "2"}});
}

}  // namespace
