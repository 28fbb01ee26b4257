// Moves scripts between files and texts.
#include "plugin/scripts/script_files.h"

#include <utility>

#include "foundation/alert.h"
#include "foundation/file.h"
#include "foundation/host_error.h"
#include "foundation/local_strings.h"
#include "foundation/memory.h"
#include "runtime/upcalls.h"
#include "tezra/unicode.h"

using namespace std::string_view_literals;

namespace {

// Reads and writes whole script files as raw bytes, and turns such bytes into text on request.
// Loading keeps the file's own encoding, and a requested line end is added in that encoding.
// Little-endian UTF-16 is swapped into big-endian order just before decoding.
constexpr std::string_view kLittleEndianMark = "\xFF\xFE";

}  // namespace

std::string LoadJSFileFromQSPathName(const CQSPathName& path, bool appendNewline) {
  std::string bytes = OrOnHostError(
      std::string(), [&] { return path.isExistingFile() ? ReadWholeFile(path) : std::string(); });
  if (appendNewline) AppendScriptNewline(bytes);
  return bytes;
}

bool SaveJSFileFromQSPathName(const CQSPathName& path, std::string_view bytes) {
  return CatchHostError([&] { ReplaceWholeFile(path, bytes); }) == kNoError;
}

void AppendScriptNewline(std::string& bytes) {
  // Empty bytes must stay empty, since TZLoadDebuggerFile takes an empty result for a failed load.
  if (bytes.size() < 3) return;
  if (IsMarked(bytes) || bytes.starts_with(kLittleEndianMark)) {
    // Drops an odd last byte so that the new units stay aligned: 7 bytes become 6, then 10.
    bytes.resize(bytes.size() / 2 * 2);
    bytes += IsMarked(bytes) ? "\0\r\0\n"sv : "\r\0\n\0"sv;
  } else {
    bytes += "\r\n";
  }
}

std::u16string DecodeScriptFile(std::string bytes) {
  // The mark is swapped along with the text: FF FE becomes FE FF, which FromMarkedOrUtf8 then
  // recognises.
  if (bytes.starts_with(kLittleEndianMark)) FLIP_BYTES(bytes);
  return FromMarkedOrUtf8(bytes);
}

void FLIP_BYTES(std::span<char> bytes) {
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
}

char* TZLoadDebuggerFile(const char* name) {
  CQSPathName path;
  if (path.initSpecialFile(QVSpecialCategory::kApplication, QVSpecialFolder::kJavaScript, name) !=
      kNoError) {
    return nullptr;
  }
  const std::string bytes = LoadJSFileFromQSPathName(path, /*appendNewline=*/true);
  if (bytes.empty()) {
    miPrintToJSConsole(CQSText::FromUtf8(LocalText(IDS_DEBUGGER_FILE)).get());
    CQVAlertEx().IDisplay(AlertIcon::kStop, AlertButtons::kOk, IDS_DEBUGGER_FILE);
    return nullptr;
  }
  return CopyToBlock(bytes);
}
