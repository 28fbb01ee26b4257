// Writes, checks and runs the byte-code cache.
//
// A cache is the digest of all that follows it, since the engine does not verify byte code, and
// then for each source file in folder order its name, its digest, the length of its image in
// decimal and the engine's image, the first three ended by a zero; an empty name ends the row,
// padded to whole 16-bit units.
#include "plugin/scripts/byte_code_cache.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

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

struct CachedScript {
  std::string name;
  std::string digest;
  std::string image;
};
using Cache = std::vector<CachedScript>;

std::string DigestOf(std::string_view bytes) {
  const Owned<char*, g_free> digest(g_compute_checksum_for_data(
      G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size()));
  return digest.get();
}

std::string Encode(const Cache& cache) {
  std::string body;
  for (const auto& [name, digest, image] : cache) {
    body += name + '\0' + digest + '\0' + std::to_string(image.size()) + '\0' + image;
  }
  body += '\0';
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
    CachedScript script{std::move(name), TakeField(bytes)};
    size_t length = 0;
    const std::string size = TakeField(bytes);
    const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), length);
    if (error != std::errc() || end != size.data() + size.size() || length > bytes.size()) {
      return std::nullopt;
    }
    script.image = bytes.substr(0, length);
    bytes.remove_prefix(length);
    cache.push_back(std::move(script));
  }
  return cache;
}

std::string BytesOf(const CQSPathName& path) {
  return LoadJSFileFromQSPathName(path, /*appendNewline=*/false);
}

// The cache stands for exactly the files that would run, under their names and as they are now.
bool IsCurrent(const Cache& cache, const ScriptListing& listing) {
  auto script = cache.begin();
  for (const ScriptFile& file : listing) {
    if (file.loaded) continue;
    if (script == cache.end() || script->name != file.name ||
        script->digest != DigestOf(BytesOf(file.path))) {
      return false;
    }
    ++script;
  }
  return script == cache.end();
}

// No path when the folder is missing.
CQSPathName PathOf(const char* fileName) {
  CQSPathName path;
  path.initSpecialFile(QVSpecialCategory::kApplication, QVSpecialFolder::kJavaScript, fileName);
  return path;
}

std::string ScriptName(std::string_view fileName) {
  return FolderScriptName(QVSpecialCategory::kApplication, fileName);
}

// Each script runs on its own, as its file would.
void RunCachedScript(const std::string& fileName, TZScript script, TZContext context) {
  const LoadingScripts loading;
  const TempScope scope(context);
  const TZObject event = NewEvent(context, kAppInit);
  DefineProperty(event, "fileName", ScriptName(fileName));
  DefineProperty(event, "targetName", fileName);
  const PushedEvent pushed(event);
  TZExecScript(TZExecCreate(TZContextGetGlobalObject(context), kTemporary), script, nullptr,
               /*abortAllowed=*/true);
}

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

  // Every image is thawed before any runs, so that a foreign one leaves all to their files.
  const TempScope scope(context);
  std::vector<TZScript> scripts;
  for (const CachedScript& cached : *cache) {
    scripts.push_back(
        TZScriptThaw(context, kTemporary, cached.image, ScriptName(cached.name).c_str()));
    if (!scripts.back()) return ReportSkipped("it is from another build of the engine.");
  }
  for (ScriptFile& file : listing) file.loaded = true;
  for (size_t i = 0; i < scripts.size(); ++i)
    RunCachedScript((*cache)[i].name, scripts[i], context);
}

bool WriteByteCodeCache(const ScriptListing& listing, TZContext context) {
  Cache cache;
  const TempScope scope(context);
  for (const ScriptFile& file : listing) {
    if (file.loaded) continue;
    const std::string source = BytesOf(file.path);
    const std::u16string text = DecodeScriptFile(source);
    std::string image = TZScriptFreeze(
        TZScriptCreateFromUnits(context, kTemporary, text, ScriptName(file.name).c_str(), 1));
    if (image.empty()) return false;
    cache.push_back({file.name, DigestOf(source), std::move(image)});
  }
  std::string bytes = Encode(cache);
  if (!Save(kLittleEndianCacheFile, bytes)) return false;
  FLIP_BYTES(bytes);
  return Save(kCacheFile, bytes);
}
