// The optional content groups (layers) of documents, their states, order and scripts.
#include <gmock/gmock.h>

#include <numeric>

#include "support/script_test.h"

namespace {

// Builds a one-page PDF with two layers, changes them by script and checks both what the scripts
// read back and how the saved page is drawn. SetUp opens LayeredPdf before each test, so "Box"
// starts on and "Notes" off. Drawing is judged by Darkness, which renders a saved file and
// averages its pixels: as the layer "Box" blackens the whole page, its state alone decides between
// dark and white.
class Layers : public ScriptTest {
 protected:
  // One page covered in black by an annotation of the layer "Box"; the layer "Notes" starts off.
  void SetUp() override { Open(LayeredPdf()); }

  // Static and returned by value, so that a test can encrypt a fresh copy and open that in place
  // of the one from SetUp.
  static PdfBuilder LayeredPdf() {
    PdfBuilder pdf(1);
    const std::string box = pdf.AddObject("<< /Type /OCG /Name (Box) >>");
    // The name is UTF-16BE after its byte-order mark: 004E 00F6 0074 0065 0073 is "Nötes".
    const std::string notes =
        pdf.AddObject("<< /Type /OCG /Name <FEFF004E00F6007400650073> /Intent [/View /Design] >>");
    const std::string black =
        pdf.AddStream("0 g 0 0 612 792 re f", "/Type /XObject /Subtype /Form /BBox [0 0 612 792]");
    // /OC ties the square to "Box". Listing only "Box" in the page's /Properties is what makes
    // getOCGs(0) answer one layer while getOCGs() answers both.
    pdf.Page(0, "/Annots [<< /Type /Annot /Subtype /Square /Rect [0 0 612 792] /OC " + box +
                    " /AP << /N " + black + " >> >>] /Resources << /Properties << /L1 " + box +
                    " >> >>");
    pdf.Catalog("/OCProperties << /OCGs [" + box + " " + notes + "] /D << /Order [" + box + " " +
                notes + "] /OFF [" + notes + "] >> >>");
    return pdf;
  }

  // How dark the saved page is drawn, from 0 for white to 255 for black.
  int Darkness(const std::string& path) const {
    // At 9 dots per inch the page is only about 77 by 99 pixels, which is enough for an average.
    // With -singlefile the output is page.pgm, without a page number.
    const ProcessResult run =
        RunProgram({"pdftoppm", "-r", "9", "-gray", "-singlefile", path, Path("page")});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string image = ReadFile(Path("page.pgm"));
    // The header has three lines: "P5", the size and the largest value.
    size_t start = 0;
    // Each round moves start just past the next line feed, so after three it is at the first
    // pixel.
    for (int line = 0; line < 3; ++line) start = image.find('\n', start) + 1;
    const std::string_view pixels = std::string_view(image).substr(start);
    // Where char is signed, a white pixel of 255 would count as -1 without the cast.
    const long sum = std::accumulate(pixels.begin(), pixels.end(), 0L, [](long total, char pixel) {
      return total + static_cast<unsigned char>(pixel);
    });
    return 255 - static_cast<int>(sum / static_cast<long>(pixels.size()));
  }
};

TEST_F(Layers, InitialStateChangesWhatIsDrawn) {
  Expect({{"getOCGs()[0].initState", "true"}}, {"-o", Path("shown.pdf")});
  EXPECT_GT(Darkness(Path("shown.pdf")), 200);
  // This run starts again from the document that was opened, not from shown.pdf, and so does the
  // next one, which reads initState as true again.
  Expect({{"getOCGs()[0].initState = false; getOCGs().map(g => g.initState)", "false,false"}},
         {"-o", Path("hidden.pdf")});
  EXPECT_LT(Darkness(Path("hidden.pdf")), 50);
  // The current state is the viewer's, and is not saved.
  Expect({{"var [box] = getOCGs(); box.state = false; [box.state, box.initState]", "false,true"}},
         {"-o", Path("current.pdf")});
  EXPECT_GT(Darkness(Path("current.pdf")), 200);
}

TEST_F(Layers, GroupsTellTheirNamesAndIntents) {
  // getOCGs makes new objects at each call, so box is not identical to a later result for the same
  // layer. Only a plain page number narrows the list: -1, '0' and an object give both layers, and
  // 7 is past the only page. setIntent skips the 5, and writing to the constants changes nothing.
  Expect({
      {"var [box, notes] = getOCGs(); [String(box), String(notes), notes.state, notes.locked]",
       R"([object OCG="Box"],[object OCG="Nötes"],false,false)"},
      {"[box.getIntent(), notes.getIntent().join('+'), box === getOCGs()[0]]",
       "true,View+Design,false"},
      {"getOCGs(0).map(String)", R"([object OCG="Box"])"},
      {"[getOCGs(-1).length, getOCGs('0').length, getOCGs({nPage: 0}).length]", "2,2,2"},
      {"getOCGs(7)", Throws("RaiseError")},
      {"box.name = 'Kästchen'; box.locked = true; box.setIntent(['Design', 5, 'View']);"
       "[box.name, box.locked, box.getIntent()]",
       "Kästchen,true,Design,View"},
      {"box.constants.states.on = 0; [box.constants.states.on, box.constants.intents.design]",
       "true,Design"},
      {"box.setIntent()", Throws("MissingArgError", "aIntentArray")},
  });
}

TEST_F(Layers, OrderIsReadAndReplacedWhole) {
  // The 7, the empty array and the {} are dropped, while 'Label' stays as text. An array that
  // holds itself is refused and leaves the order as it was, with two entries. A value that is no
  // array removes the order, which then reads as null. JSON is used because a plain join would
  // hide the nesting.
  Expect(
      {
          {"var [box, notes] = getOCGs(); getOCGOrder().map(String)",
           R"([object OCG="Box"],[object OCG="Nötes"])"},
          {"setOCGOrder([notes, ['Label', box, 7, []], {}]); "
           "JSON.stringify(getOCGOrder(), (k, v) => v instanceof Array ? v : String(v))",
           R"(["[object OCG=\"Nötes\"]",["Label","[object OCG=\"Box\"]"]])"},
          {"var loop = [box]; loop.push(loop); setOCGOrder(loop)", Throws("GeneralError")},
          {"getOCGOrder().length", "2"},
          {"setOCGOrder(new Date()); getOCGOrder()", "null"},
      },
      {"-o", Path("out.pdf")});
  ExpectValidPdf(Path("out.pdf"));
}

TEST_F(Layers, ActionsRunOnEachChangeAsTheirOwnEvent) {
  const auto run = Expect({
      // The action, a document's code, finds the layer in the document.
      {"this.box = getOCGs()[0]; box.setAction('console.println(event.type + event.name + "
       "(event.target === this) + box.state)');"
       "box.setAction(''); box.setAction('console.println(2)'); box.state = false; box.state = "
       "false;"
       "box.state = true",
       "true"},
  });
  // Both actions run, in the order they were set, so setAction adds and the empty one between them
  // takes nothing away. Setting false a second time is no change and prints nothing, which leaves
  // two pairs of lines for three assignments.
  EXPECT_EQ(run.out, "OCGExectruefalse\n2\nOCGExectruetrue\n2\n");
}

TEST_F(Layers, ChangesNeedThePermissionButTheCurrentStateDoesNot) {
  Open(LayeredPdf().Encrypt("", "owner", {"--modify=none"}));
  // The last row shows that the refused calls changed nothing: the name is still "Box" and the
  // order still has two entries.
  Expect({{"var [box] = getOCGs(); box.name = 'x'", Throws("NotAllowedError")},
          {"box.initState = false", Throws("NotAllowedError")},
          {"setOCGOrder([])", Throws("NotAllowedError")},
          {"box.state = false; [box.state, box.name, getOCGOrder().length]", "false,Box,2"}});
}

TEST_F(Layers, GroupsOfAClosedDocumentAreDead) {
  // Reading and writing the layer both throw once its document is closed, but the constants need
  // no document and still answer.
  Expect({{"var [box] = getOCGs(); box.setAction('console.println(1)'); closeDoc(true); box.name",
           Throws("DeadObjectError")},
          {"box.state = true", Throws("DeadObjectError")},
          {"String(box.constants.states.on)", "true"}});
}

}  // namespace
