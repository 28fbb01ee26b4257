// An error that a member throws says, besides its name, what failed and why, in the words of the
// check that refused it or of the host.
#include <gmock/gmock.h>

#include <fstream>

#include "support/script_test.h"

namespace {

using ErrorReasons = ScriptTest;
using testing::HasSubstr;

TEST_F(ErrorReasons, SayWhatFailedAndWhy) {
  Expect({{"this.pageNum = 9999", Throws("RaiseError", "The document has no page 9999.")},
          {"getPageBox('Crop', 9)",
           Throws("TypeError", "nPage.\nThe document has no page 9; its pages are 0 to 4.")},
          {"deletePages(-1)",
           Throws("TypeError", "The document has no page -1; its pages are 0 to 4.")},
          {"deletePages(0, 4)", Throws("TypeError", "nEnd.\nA document keeps at least one page.")},
          {"this.zoom = 1", Throws("RangeError", "The zoom is a percentage from 8.33 to 6400.")},
          {"setPageLabels(0, ['D', '', 0])",
           Throws("InvalidArgsError", "Pages are labelled from 1 on.")},
          {"saveAs('/etc/x.pdf')",
           Throws("UnsupportedValueError", "The path leads into the system folder /etc/.")},
          {"saveAs('" + Path("x.txt") + "')",
           Throws("UnsupportedValueError", "The file's name does not end in .pdf.")},
          {"saveAs('" + Path("a;b.pdf") + "')",
           Throws("UnsupportedValueError", "The path holds the character \";\"")}});
}

// A failing batch names the cause in its summary, not only the error's name.
TEST_F(ErrorReasons, ABatchSummaryTellsTheCause) {
  PdfBuilder(1).Write(Path("a.pdf"));
  std::ofstream(Path("batch.js")) << "this.pageNum = 9999;\n";
  const ProcessResult run = Run({Path("a.pdf"), "--batch", Path("batch.js")});
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("Batch: the script failed on a.pdf: RaiseError: Qorvel Raise. "
                                 "===> The document has no page 9999.\n"));
}

}  // namespace
