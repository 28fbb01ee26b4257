// Text as other writers store it, in PDFDocEncoding, wherever a script reads it from a document.
#include "support/script_test.h"

namespace {

// "Café •", as the bytes of PDFDocEncoding.
constexpr char kText[] = R"((Caf\351 \200))";

class StoredText : public ScriptTest {
 protected:
  void SetUp() override {
    PdfBuilder pdf(1);
    const std::string text = kText;
    const std::string item = pdf.AddObject("<< /Title " + text + " >>");
    const std::string outlines =
        pdf.AddObject("<< /Type /Outlines /First " + item + " /Last " + item + " /Count 1 >>");
    const std::string layer = pdf.AddObject("<< /Type /OCG /Name " + text + " >>");
    const std::string file = pdf.AddStream("kept", "/Type /EmbeddedFile");
    const std::string spec = pdf.AddObject("<< /Type /Filespec /F " + text + " /Desc " + text +
                                           " /EF << /F " + file + " >> >>");
    const std::string icon = pdf.AddStream("", "/Type /XObject /Subtype /Form /BBox [0 0 1 1]");
    const std::string sound = pdf.AddStream("", "/Type /Sound /R 8000 /C 1 /B 8 /E /Raw");
    pdf.Catalog("/Outlines " + outlines + " /OCProperties << /OCGs [" + layer + "] /D << /ON [" +
                layer + "] /Order [" + layer + "] >> >> /PageLabels << /Nums [0 << /P " + text +
                " >>] >>");
    pdf.Names("/EmbeddedFiles << /Names [" + text + " " + spec + "] >> /AP << /Names [" + text +
              " " + icon + "] >> /Sound << /Names [" + text + " " + sound + "] >>");
    Open(pdf);
  }
};

TEST_F(StoredText, ReadsAsItsCharacters) {
  Expect({{"bookmarkRoot.children[0].name", "Café •"},
          {"dataObjects.map(d => [d.name, d.path, d.description].join('|')).join()",
           "Café •|Café •|Café •"},
          {"getOCGs().map(o => o.name).join()", "Café •"},
          {"getPageLabel(0)", "Café •"},
          {"[icons[0].name, getIcon('Café •') === icons[0]]", "Café •,true"},
          {"[sounds[0].name, getSound('Café •') === sounds[0]]", "Café •,true"}});
}

}  // namespace
