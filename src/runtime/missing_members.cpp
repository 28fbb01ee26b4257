// Writes the list of members that the restriction tables do not describe.
#include "runtime/missing_members.h"

#include "foundation/file.h"
#include "foundation/host_error.h"
#include "tezra/unicode.h"

namespace {

// Adds one "class.member" line per call to a text file, which each call opens for itself, all
// under CatchHostError so that a host error does not reach the caller.
CQSPathName getDumpFilePath() {
  CQSPathName path;
  path.initSpecialFolder(QVSpecialCategory::kUser, QVSpecialFolder::kJavaScript, true);
  path.appendFile("MissingMeshItems", "txt");
  return path;
}

}  // namespace

void DumpMissingMember(const char* className, const char* member) {
  CatchHostError([&] {
    const OwnedFile file = OpenFile(getDumpFilePath(), QSFileMode::kWriteOrCreate);
    // The bytes are PDF text, so they become UTF-8 before the join.
    const std::string name = CQSText::FromPdfText(TerminatedBytes(member)).Utf8();
    CQSFile(file.get()).appendString(std::string(className) + '.' + name);
  });
}
