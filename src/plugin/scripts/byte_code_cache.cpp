// Writes, checks and runs the byte-code cache.
//
// A cache is a row of zero-terminated fields and then the engine's image, padded to whole 16-bit
// units. The fields are the digest of all that follows it, since the engine does not verify byte
// code; the name and the digest of each source file; and an empty one.
#include "plugin/scripts/byte_code_cache.h"

#include <glib.h>

#include <algorithm>
#include <map>
#include <optional>

#include "foundation/local_strings.h"
#include "plugin/scripts/evaluation.h"
#include "plugin/scripts/script_files.h"
#include "plugin/scripts/upcalls.h"
#include "runtime/context.h"
#include "runtime/event.h"
#include "runtime/script.h"
#include "runtime/typed_values.h"

namespace {

// The same cache with each unit's high byte first, which is the one that is read, and last.
constexpr char kCacheFile[] = "JSByteCodeSAH.bin";
constexpr char kLittleEndianCacheFile[] = "JSByteCodeLin.bin";

struct Cache {
  std::map<std::string, std::string> sourceDigests;  // By file name.
  std::string image;
};

std::string DigestOf(std::string_view bytes) {
  const Owned<char*, g_free> digest(g_compute_checksum_for_data(
      G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size()));
  return digest.get();
}

std::string Encode(const Cache& cache) {
  std::string body;
  for (const auto& [name, digest] : cache.sourceDigests) body += name + '\0' + digest + '\0';
  body += '\0' + cache.image;
  // The first field's terminator completes an odd body, since a digest has an even length.
  if (body.size() % 2 == 0) body += '\0';
  return DigestOf(body) + '\0' + body;
}

std::string TakeField(std::string_view& bytes) {
  const std::string field(bytes.substr(0, bytes.find('\0')));
  bytes.remove_prefix(std::min(field.size() + 1, bytes.size()));
  return field;
}

std::optional<Cache> Decode(std::string_view bytes) {
  if (const std::string digest = TakeField(bytes); digest != DigestOf(bytes)) return std::nullopt;
  Cache cache;
  for (std::string name; !(name = TakeField(bytes)).empty();) {
    cache.sourceDigests[name] = TakeField(bytes);
  }
  cache.image = bytes;
  return cache;
}

std::string BytesOf(const CQSPathName& path) {
  return LoadJSFileFromQSPathName(path, /*appendNewline=*/false);
}

// A source file that is absent does not count against the cache.
bool IsCurrent(const Cache& cache, const ScriptListing& listing) {
  return std::ranges::all_of(listing, [&](const ScriptFile& file) {
    const auto source = cache.sourceDigests.find(file.name);
    return source == cache.sourceDigests.end() || source->second == DigestOf(BytesOf(file.path));
  });
}

// No path when the folder is missing.
CQSPathName PathOf(const char* fileName) {
  CQSPathName path;
  path.initSpecialFile(QVSpecialCategory::kApplication, QVSpecialFolder::kJavaScript, fileName);
  return path;
}

std::string ScriptName() { return FolderScriptName(QVSpecialCategory::kApplication, kCacheFile); }

void ReportSkipped(const char* reason) {
  PrintErrorToJSConsole(std::string(kCacheFile) + " was skipped: " + reason);
}

bool Save(const char* fileName, std::string_view bytes) {
  if (SaveJSFileFromQSPathName(PathOf(fileName), bytes)) return true;
  PrintErrorToJSConsole(std::string(fileName) + " cannot be written.");
  return false;
}

}  // namespace

void LoadByteCodeCache(ScriptListing& listing, TZContext context) {
  std::string bytes = BytesOf(PathOf(kCacheFile));
  if (bytes.empty()) {
    miPrintToJSConsole(CQSText::FromUtf8(LocalText(IDS_NO_BYTECODE_FILE)).get());
    return;
  }
  FLIP_BYTES(bytes);
  const std::optional<Cache> cache = Decode(bytes);
  if (!cache) return ReportSkipped("it is damaged.");
  if (!IsCurrent(*cache, listing)) return ReportSkipped("one of its scripts has changed.");

  const LoadingScripts loading;
  const TempScope scope(context);
  const TZObject event = NewEvent(context, kAppInit);
  DefineProperty(event, "fileName", ScriptName());
  const PushedEvent pushed(event);
  const TZScript script = TZScriptThaw(context, kTemporary, cache->image, ScriptName().c_str());
  if (!script) return ReportSkipped("it is from another build of the engine.");

  for (ScriptFile& file : listing) file.loaded |= cache->sourceDigests.contains(file.name);
  TZExecScript(TZExecCreate(TZContextGetGlobalObject(context), kTemporary), script, nullptr,
               /*abortAllowed=*/true);
}

bool WriteByteCodeCache(const ScriptListing& listing, TZContext context) {
  Cache cache;
  std::u16string text;
  for (const ScriptFile& file : listing) {
    if (file.loaded) continue;
    const std::string source = BytesOf(file.path);
    cache.sourceDigests[file.name] = DigestOf(source);
    // No statement, comment or directive may run on from one file into the next.
    text += u';' + DecodeScriptFile(source) + u'\n';
  }

  const TempScope scope(context);
  cache.image =
      TZScriptFreeze(TZScriptCreateFromUnits(context, kTemporary, text, ScriptName().c_str(), 1));
  if (cache.image.empty()) return false;
  std::string bytes = Encode(cache);
  if (!Save(kLittleEndianCacheFile, bytes)) return false;
  FLIP_BYTES(bytes);
  return Save(kCacheFile, bytes);
}
