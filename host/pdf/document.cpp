// Opens, counts and closes documents.
#include "pdf/document.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/atomic_file.h"
#include "core/error.h"
#include "core/file.h"
#include "core/path.h"
#include "core/plugin_call.h"
#include "core/report.h"
#include "core/text.h"
#include "pdf/xmp.h"
#include "tezra/host/application.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/data.h"
#include "tezra/host/document.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"
#include "tezra/unicode.h"
#include "viewer/notifications.h"
#include "viewer/spatial.h"

namespace fs = std::filesystem;

namespace host {
namespace {

using State = _t_PDDoc::State;

std::vector<PDDoc> s_open;

// Records are made in blocks, so that those of closed documents lie together rather than each
// among the objects of the documents made after it.
PDDoc NewRecord() {
  constexpr size_t kBlock = 64;
  static auto& blocks = *new std::vector<std::unique_ptr<_t_PDDoc[]>>;
  static size_t used = kBlock;
  if (used == kBlock) {
    blocks.push_back(std::make_unique<_t_PDDoc[]>(kBlock));
    used = 0;
  }
  return &blocks.back()[used++];
}

// As a document is read again, its old objects go before the new are made.
template <typename... Arguments>
void ReadObjectsAnew(PDDoc doc, Arguments&&... arguments) {
  doc->objects.reset();
  doc->objects = std::make_unique<_t_CosDoc>(std::forward<Arguments>(arguments)...);
}

PDDoc Announce(PDDoc doc) {
  doc->savedInfo = MirroredInfoOf(doc);
  s_open.push_back(doc);
  Broadcast<Notification::kDocDidOpen>(doc);
  return doc;
}

void Empty(PDDoc doc) {
  doc->pageUses.reset();
  doc->packed.reset();
  doc->pages.reset();
  doc->flatKids = QPDFObjectHandle();
  doc->objects.reset();
  doc->savedInfo = {};
  HostUtility_CloseFile(std::exchange(doc->file, nullptr));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f'; }

// Where the last cross-reference table starts: its "xref" at the start of a line.
size_t LastTableAt(std::string_view bytes) {
  size_t table = bytes.rfind("xref");
  while (table != bytes.npos && table > 0 && bytes[table - 1] != '\n' && bytes[table - 1] != '\r') {
    table = bytes.rfind("xref", table - 1);
  }
  return table;
}

// A linearised or updated file that has lost its end still has an earlier trailer. libqpdf would
// read it, and a save would pass the remains off as the whole document. The objects past that
// trailer are whole only where a cross-reference table follows them to which an earlier trailer
// leads, as the first trailer of a linearised file leads to the table at its end.
bool IsCutShort(std::string_view bytes) {
  const size_t lastTrailer = bytes.rfind("startxref");
  const size_t lastObject = bytes.rfind(" obj");
  if (lastTrailer == bytes.npos || lastObject == bytes.npos || lastObject < lastTrailer) {
    return false;
  }
  const size_t table = LastTableAt(bytes);
  if (table == bytes.npos || lastObject > table) return true;
  const std::string previous = "/Prev " + std::to_string(table);
  for (size_t at = bytes.find(previous); at != bytes.npos; at = bytes.find(previous, at + 1)) {
    const size_t after = at + previous.size();
    if (after == bytes.size() || !IsDigit(bytes[after])) return false;
  }
  return true;
}

constexpr int kPasswordTries = 3;

// What the user answers, empty to give up; the question says how many tries are left.
std::string AskForPassword(const fs::path& path, int triesLeft, bool wasWrong) {
  const std::string question =
      std::string(wasWrong ? "That password is wrong. " : "") + path.filename().string() +
      " is protected by a password; enter it (" + std::to_string(triesLeft) +
      (triesLeft == 1 ? " try" : " tries") + " left):";
  const Owned<QSText, HostData_DestroyText> title(NewText(u"Password"));
  const Owned<QSText, HostData_DestroyText> asked(NewText(FromUtf8(question)));
  const Owned<QSText, HostData_DestroyText> answer(NewText(u""));
  HostApplication_AskForText(title.get(), asked.get(), /*secret=*/true, answer.get());
  return Utf8Of(answer.get());
}

std::vector<std::string> s_givenPasswords;

// No file holds as many objects: a reference to such a number leads to null, but libqpdf numbers a
// new object past the highest number that it has met, and has none left past the highest of all.
constexpr int64_t kFarObjectNumber = int64_t{1} << 30;

// Whether the file's bytes, where they are not compressed, hold a reference to a far object
// number. They are scanned, since finding what libqpdf would meet costs reading every object.
bool RefersFar(std::string_view bytes) {
  constexpr size_t kFarDigits = 10;
  for (size_t at = bytes.find(" R"); at != bytes.npos; at = bytes.find(" R", at + 2)) {
    size_t generation = at;
    while (generation > 0 && IsDigit(bytes[generation - 1])) --generation;
    if (generation == at || generation == 0 || !IsBlank(bytes[generation - 1])) continue;
    size_t end = generation - 1;
    while (end > 0 && IsBlank(bytes[end - 1])) --end;
    size_t start = end;
    while (start > 0 && IsDigit(bytes[start - 1]) && end - start <= kFarDigits) --start;
    if (end - start > kFarDigits) return true;
    if (end - start == kFarDigits &&
        std::stoll(std::string(bytes.substr(start, end - start))) >= kFarObjectNumber) {
      return true;
    }
  }
  return false;
}

// What was repaired while the file was read. A reference to a far object number makes libqpdf
// refuse every new object, as edits make them; written anew, the document numbers its objects from
// 1 and that reference leads to null. Counting the objects reads every one of them, so only a file
// with faults, or whose bytes show such a reference, is counted.
std::vector<std::string> RepairsOfReading(PDDoc doc, const std::string& password) {
  std::vector<std::string> repairs;
  for (const QPDFExc& repair : doc->objects->pdf().getWarnings()) {
    repairs.push_back(repair.getMessageDetail());
  }
  if ((repairs.empty() && !RefersFar(doc->objects->input())) ||
      static_cast<int64_t>(doc->objects->pdf().getObjectCount()) < kFarObjectNumber) {
    return repairs;
  }
  std::string written = doc->objects->Serialize();
  const std::string name = doc->objects->pdf().getFilename();
  ReadObjectsAnew(doc, name, std::move(written), password);
  repairs.insert(repairs.begin(),
                 "it refers to an object number that no file can hold; its objects are "
                 "numbered anew");
  return repairs;
}

std::vector<std::string> ReadObjects(PDDoc doc, const fs::path& path, PasswordPrompt prompt) {
  std::vector<std::string> repairs;
  const auto read = [&](const std::string& password) {
    std::string bytes = ReadWholeFile(path);
    if (IsCutShort(bytes)) {
      Raise(kErrorDamagedDocument, "Cannot open " + path.string() + ": its end is missing.");
    }
    ReadObjectsAnew(doc, path, std::move(bytes), password);
    repairs = RepairsOfReading(doc, password);
  };
  auto error = Try([&] { read(""); });
  if (!error) {
    QPDF& pdf = doc->objects->pdf();
    if (!pdf.isEncrypted() || pdf.ownerPasswordMatched() || s_givenPasswords.empty())
      return repairs;
    // Opened without a password, the file keeps its restrictions unless the owner's is given.
    for (const std::string& password : s_givenPasswords) {
      if (!Try([&] { read(password); }) && doc->objects->pdf().ownerPasswordMatched())
        return repairs;
    }
    read("");
    Report("tezra-host: " + path.filename().string() +
           ": no password given is its owner's, so its restrictions hold.");
    return repairs;
  }
  for (const std::string& password : s_givenPasswords) {
    if (error->code != kErrorWrongPassword) break;
    error = Try([&] { read(password); });
    if (!error) return repairs;
  }
  if (error->code == kErrorWrongPassword && prompt == PasswordPrompt::kWhenNeeded) {
    for (int left = kPasswordTries; left > 0; --left) {
      const std::string password = AskForPassword(path, left, left < kPasswordTries);
      if (password.empty()) break;
      error = Try([&] { read(password); });
      if (!error) return repairs;
      if (error->code != kErrorWrongPassword) break;
    }
  }
  Raise(error->code, error->message);
}

}  // namespace

void GivePassword(std::string password) { s_givenPasswords.push_back(std::move(password)); }

PDDoc NewDocument() {
  const PDDoc doc = NewRecord();
  doc->objects = std::make_unique<_t_CosDoc>();
  doc->flags = kDocRequiresFullSave;
  return Announce(doc);
}

PDDoc OpenDocument(const fs::path& path, PasswordPrompt prompt, QSFileSys fileSys) {
  const PDDoc doc = NewRecord();
  const auto error = Try([&] {
    doc->file = OpenFile(fileSys, path, QSFileMode::kRead);
    doc->origin = fs::canonical(path);
    CheckPageTree(doc, ReadObjects(doc, path, prompt));
  });
  if (!error) return Announce(doc);
  Empty(doc);
  Raise(error->code, error->message);
}

void CloseDocumentIfUnused(PDDoc doc) {
  if (doc->state != State::kOpen || doc->references > 0 || doc->window) return;
  doc->state = State::kClosing;
  Broadcast<Notification::kDocWillClose>(doc);
  EndScenesOf(doc);
  Broadcast<Notification::kDocDidClose>(doc);
  doc->state = State::kClosed;
  std::erase(s_open, doc);
  AfterPluginCalls([doc] { Empty(doc); });
}

void CloseRemainingDocuments() {
  for (const PDDoc doc : std::vector(s_open)) {
    doc->references = 0;
    CloseDocumentIfUnused(doc);
  }
}

PDDoc FindDocument(const fs::path& path) {
  const auto found = std::ranges::find_if(s_open, [&](PDDoc doc) {
    std::error_code ignored;
    return doc->state == State::kOpen && fs::equivalent(FilePathOf(doc), path, ignored);
  });
  return found != s_open.end() ? *found : nullptr;
}

_t_PDDoc& Live(PDDoc doc) {
  Require(doc != nullptr, "A document is required.");
  if (!IsOpen(doc)) Raise(kErrorDocumentClosed, "The document has been closed.");
  return *doc;
}

_t_CosDoc& CosDocOf(PDDoc doc) { return *Live(doc).objects; }

QPDFObjectHandle CatalogOf(PDDoc doc) { return CosDocOf(doc).pdf().getRoot(); }

fs::path FilePathOf(PDDoc doc) {
  return Live(doc).file ? DiskFileOf(doc->file).path() : fs::path();
}

PDDoc HostDocument_NewDocument() { return NewDocument(); }

PDDoc HostDocument_OpenDocument(QSPathName path, QSFileSys fileSys, PasswordPrompt prompt) {
  return OpenDocument(PathOf(path), prompt, fileSys);
}

void HostDocument_AcquireDocument(PDDoc doc) { ++Live(doc).references; }

void HostDocument_ReleaseDocument(PDDoc doc) {
  Require(Live(doc).references > 0, "The document has no reference to give up.");
  --doc->references;
  CloseDocumentIfUnused(doc);
}

int32_t HostAuxiliary_GetDocumentRefCount(PDDoc doc) {
  const _t_PDDoc& record = Live(doc);
  return record.references + (record.window ? 1 : 0);
}

PDDoc HostAuxiliary_FindOpenDocument(QSPathName path) { return FindDocument(PathOf(path)); }

QSFile HostDocument_GetFile(PDDoc doc) { return Live(doc).file; }

uint32_t HostDocument_GetFlags(PDDoc doc) {
  return CosDocOf(doc).dirty() ? doc->flags | kDocDirty : doc->flags;
}

void HostDocument_SetFlags(PDDoc doc, uint32_t flags) {
  Live(doc).flags |= flags & ~kDocDirty;
  if (flags & kDocDirty) CosDocOf(doc).SetDirty(true);
}

void HostDocument_ClearFlags(PDDoc doc, uint32_t flags) {
  Live(doc).flags &= ~flags;
  if (flags & kDocDirty) CosDocOf(doc).SetDirty(false);
}

CosDoc HostDocument_GetCosDocument(PDDoc doc) { return &CosDocOf(doc); }

PDDoc HostDocument_DocFromCosDocument(CosDoc objects) {
  const auto found = std::ranges::find(s_open, objects, HostDocument_GetCosDocument);
  return found != s_open.end() ? *found : nullptr;
}

}  // namespace host
