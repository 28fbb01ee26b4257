// A document's XMP packet, which a save keeps in step with the Info entries that scripts change.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// As a desktop publishing program writes it: an alternative per language, a list of authors and
// a property in the form of an attribute.
constexpr char kPacket[] = R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/"
    xmlns:pdf="http://ns.adobe.com/pdf/1.3/" pdf:Producer="Old Producer">
<dc:title><rdf:Alt><rdf:li xml:lang="de">Alt</rdf:li><rdf:li xml:lang="x-default">Old</rdf:li></rdf:Alt></dc:title>
<dc:creator><rdf:Seq><rdf:li>A</rdf:li><rdf:li>B</rdf:li></rdf:Seq></dc:creator>
<pdf:Keywords>old</pdf:Keywords>
</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end="w"?>)";

class DocMetadata : public ScriptTest {
 protected:
  std::string Saved() const { return Path("out.pdf"); }
  static std::string Packet(const std::string& path) {
    return RunProgram({"pdfinfo", "-meta", path}).out;
  }
  // The Info entry ModDate, and the packet's ModifyDate, are the moment of the save.
  void ExpectSavedJustNow() const {
    // Opens the saved file afresh. The first row allows a minute, 60000 ms, for the run; the
    // second demands a difference of exactly 0, so both dates must give one moment. The pattern
    // finds ModifyDate only as an element: without one, found is null and the row fails.
    ExpectInFile(Saved(), {{"Math.abs(info.ModDate - new Date()) < 60000", "true"},
                           {"var found = /<xmp:ModifyDate>([^<]*)</.exec(metadata);"
                            "Math.abs(new Date(found[1]) - info.ModDate)",
                            "0"}});
  }
};

TEST_F(DocMetadata, ChangedEntriesKeepTheFormsThatThePacketGivesThem) {
  PdfBuilder pdf(1);
  const std::string packet = pdf.AddStream(kPacket, "/Type /Metadata /Subtype /XML");
  // Info and packet agree at the start, with the two listed authors joined as "A; B", so the
  // differences after the save come from the script.
  Open(pdf.Catalog("/Metadata " + packet)
           .Info("Title", "Old")
           .Info("Author", "A; B")
           .Info("Keywords", "old")
           .Info("Producer", "Old Producer"));
  Expect({{"this.title = 'Neu ☃'; this.author = 'Ann'; this.keywords = null; info.Producer = 'P2'; "
           "this.subject = 'S'",
           "S"}},
         {"-o", Saved()});
  ExpectValidPdf(Saved());
  const std::string saved = Packet(Saved());
  // Only the x-default alternative follows the new title; the German one stays.
  EXPECT_THAT(saved, HasSubstr(R"(<rdf:li xml:lang="x-default">Neu ☃</rdf:li>)"));
  EXPECT_THAT(saved, HasSubstr(R"(<rdf:li xml:lang="de">Alt</rdf:li>)"));
  EXPECT_THAT(saved, HasSubstr("<dc:creator><rdf:Seq><rdf:li>Ann</rdf:li></rdf:Seq></dc:creator>"));
  EXPECT_THAT(saved, HasSubstr(R"(pdf:Producer="P2")"));
  // The packet had no description, so the subject's property is made anew, with an x-default
  // alternative.
  EXPECT_THAT(saved, HasSubstr(R"(<dc:description><rdf:Alt><rdf:li xml:lang="x-default">S<)"));
  // An entry set to null takes its property out instead of leaving it empty.
  EXPECT_THAT(saved, Not(HasSubstr("Keywords")));
  ExpectSavedJustNow();
}

TEST_F(DocMetadata, ARealManualKeepsItsPacketInStep) {
  const std::string manual = Path("valgrind.pdf");
  WriteFile(manual,
            RunProgram({"gzip", "-dc", "/usr/share/doc/valgrind/valgrind_manual.pdf.gz"}).out);
  // Right after the assignment metadata still shows the old title: the packet is brought into step
  // only at the save.
  ExpectInFile(manual,
               {{"this.title = 'New Title'; metadata.includes('Valgrind Documentation')", "true"}},
               {"-o", Saved()});
  EXPECT_THAT(PdfInfo(Saved()), HasSubstr("Title: New Title"));
  const std::string saved = Packet(Saved());
  // This packet holds the title as plain text, and it stays so, with no alternatives per language
  // added.
  EXPECT_THAT(saved, HasSubstr("<dc:title>New Title</dc:title>"));
  EXPECT_THAT(saved, Not(HasSubstr("Valgrind Documentation")));
  EXPECT_THAT(saved, Not(HasSubstr("<xmp:MetadataDate>2022")));
  ExpectSavedJustNow();
}

TEST_F(DocMetadata, NoPacketIsMadeAndAnUnchangedDocumentKeepsItsDates) {
  Open(PdfBuilder(1).Info("Title", "Old").Info("ModDate", "D:20200101000000Z"));
  Expect({{"this.title = 'New'", "New"}}, {"-o", Saved()});
  EXPECT_THAT(PdfInfo(Saved()), HasSubstr("Metadata Stream: no"));
  ExpectInFile(Saved(), {{"Math.abs(info.ModDate - new Date()) < 60000", "true"}});

  // The first save went to out.pdf, so the opened document still has its old title. This run
  // changes nothing, and out.pdf, written again, keeps the date of 2020.
  Expect({{"title", "Old"}}, {"-o", Saved()});
  ExpectInFile(Saved(), {{"info.ModDate.getUTCFullYear()", "2020"}});
}

}  // namespace
