// The named sounds of documents: imported from WAV files, listed, played and deleted.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;

class Sounds : public ScriptTest {
 protected:
  // A PCM WAV file of 16-bit mono samples at 8000 per second.
  std::string Wav(const std::string& name, const std::string& samples) const {
    const auto le = [](uint32_t value, int size) {
      std::string bytes;
      for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
      return bytes;
    };
    const std::string format =
        le(1, 2) + le(1, 2) + le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2);
    const std::string body =
        "WAVEfmt " + le(16, 4) + format + "data" + le(samples.size(), 4) + samples;
    WriteFile(Path(name), "RIFF" + le(body.size(), 4) + body);
    return Path(name);
  }
};

TEST_F(Sounds, ImportedListedPlayedAndDeleted) {
  const std::string wav = Wav("beep.wav", std::string("\x01\x02\x03\x04", 4));
  WriteFile(Path("text.wav"), "not a sound");
  const auto run = Expect(
      {
          {"sounds", "null"},
          {"importSound('Pïep', '" + wav +
               "'); var s = getSound('Pïep');"
               "[String(s), s.name, s === sounds[0], getSound('none')]",
           R"([object Sound="Pïep"],Pïep,true,)"},
          {"s.play(); s.stop(); importSound('bad', '" + Path("text.wav") + "')",
           Throws("RaiseError", "no PCM WAV file")},
          {"importSound('second', '" + wav +
               "'); deleteSound('Pïep'); deleteSound('none');"
               "[sounds.map(String), s.name]",
           R"([object Sound="second"],Pïep)"},
          {"s.play()", "undefined"},
      },
      {"-o", Path("out.pdf")});
  EXPECT_THAT(run.err, HasSubstr("Play a sound (recorded, not carried out)\n"
                                 "Stop a sound (recorded, not carried out)\n"));
  EXPECT_EQ(run.err.find("Play a sound", run.err.find("Stop")), std::string::npos);
  ExpectValidPdf(Path("out.pdf"));
  const std::string saved = RunProgram({"qpdf", "--qdf", Path("out.pdf"), "-"}).out;
  EXPECT_THAT(saved, HasSubstr("/Type /Sound"));
  // Samples of more than a byte are stored high byte first.
  EXPECT_THAT(saved, HasSubstr(std::string("\x02\x01\x04\x03", 4)));
}

TEST_F(Sounds, DocumentsCanDeleteButNotImportFromFiles) {
  const std::string wav = Wav("beep.wav", "");
  PdfBuilder pdf(1);
  const std::string sound =
      pdf.AddStream(std::string(4, '\0'), "/Type /Sound /R 8000 /C 1 /B 16 /E /Signed");
  Open(pdf.Names("/Sound << /Names [(x) " + sound + "] >>"));
  ExpectInDocument({{"importSound('y', '" + wav + "')", Throws("NotAllowedError")},
                    {"sounds.map(String)", R"([object Sound="x"])"},
                    {"deleteSound('x'); sounds", "null"}});
}

TEST_F(Sounds, SoundsOfAClosedDocumentAreDead) {
  const std::string wav = Wav("beep.wav", "");
  Expect({{"importSound('a', '" + wav + "'); var s = getSound('a'); closeDoc(true); s.name",
           Throws("DeadObjectError")},
          {"s.play()", Throws("DeadObjectError")}});
}

}  // namespace
