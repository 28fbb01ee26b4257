// Paths spelt as the platform spells them, and temporary paths of documents.
#include "hostdata/pdf/temp_paths.h"

#include "foundation/atoms.h"
#include "foundation/text.h"
#include "tezra/host/data.h"
#include "tezra/host/document.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

namespace {

// The alternate file system spells paths in native units.
bool SpellsInUnits(QSFileSys fileSys) { return fileSys == HostUtility_GetAlternateFileSystem(); }

}  // namespace

// The file system decides the spelling: native Unicode units for the alternate one, a C string in
// the host's encoding for others.
void QSPathGetPlatformPathAsQSText(QSFileSys fileSys, QSPathName path, QSText text) {
  const bool units = SpellsInUnits(fileSys);
  QSPlatformPath platformPath = nullptr;
  if (HostUtility_GetPlatformPath(fileSys, path, units ? WinUnicodePath_K : Cstring_K,
                                  &platformPath) != kNoError) {
    return;
  }
  // Runs on return, after the text has been filled from the spelling. It is set up only once the
  // host has handed over a path, so the early return releases nothing.
  const OnExit release([&] { HostUtility_ReleasePlatformPath(fileSys, platformPath); });
  const char* spelling = HostUtility_PlatformPathCString(platformPath);
  if (units) {
    HostData_SetTextFromUnicode(text, spelling, UnicodeFormat::kNative);
  } else {
    HostData_SetTextFromEncoded(text, spelling, HostDocument_GetHostEncoding());
  }
}

QSPathName GetTempPathNameForPDForFDF(char kind, QSFileSys& fileSys) {
  // The default is written back, so the caller holds the file system that the returned path
  // belongs to.
  if (!fileSys) fileSys = HostUtility_GetDefaultFileSystem();
  const QSPathName temp = HostUtility_MakeTempPath(fileSys);
  CQSText text;
  text.ensure();
  QSPathGetPlatformPathAsQSText(fileSys, temp, text.get());
  // This path served only to obtain a fresh name; the one returned is built anew from the text.
  HostUtility_ReleasePath(fileSys, temp);
  // Without the platform's spelling there is only the extension, which names no temporary file.
  if (text.Units().empty()) return nullptr;

  // There is no closing zero in the array, so its size is exactly the four characters.
  const char extension[] = {'.', kind, 'd', 'f'};
  text += CQSText::FromPdfText(std::string_view(extension, sizeof extension)).get();
  if (SpellsInUnits(fileSys)) {
    // The local keeps the units alive while the host reads them through the pointer.
    const std::u16string units = text.Units();
    return HostUtility_CreatePathName(fileSys, WinUnicodePath_K, units.c_str(), nullptr);
  }
  return HostUtility_CreatePathName(fileSys, Cstring_K,
                                    text.getString(nullptr, CQSText::kPlatformEncoding), nullptr);
}
