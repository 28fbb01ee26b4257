// Colour profiles, and the colour conversions and output intents that this viewer records instead
// of carrying out.
//
// The profiles are the ICC files in the user's folder "ColorProfiles" and in the system's colour
// folders, each named by its file name without the extension. The first of a name wins.
#include <glib.h>

#include <fstream>
#include <map>

#include "core/atom.h"
#include "core/folders.h"
#include "core/report.h"
#include "core/text.h"
#include "pdf/document.h"
#include "tezra/host/chroma.h"
#include "tezra/host/document.h"
#include "tezra/host/shell.h"
#include "viewer/request_line.h"
#include "viewer/window.h"

// Finds ICC profiles by file name, reads their colour space from the file header, and hands them
// out as heap records that the caller gives back through the matching release function. A lookup
// scans the folders afresh each time, then opens the one file that it found. The records hold
// copies of the strings, so an output intent outlives its profile, and a profile outlives its
// reference. Page conversion and the embedding of an intent end in a line of the report and leave
// the document as it was.
struct _t_PDColorProfile {
  std::string name;
  std::string colorSpace;  // The ICC signature, such as "CMYK", without trailing blanks.
};

struct _t_PDColorProfileRef {
  std::filesystem::path file;
  std::string name;
};

struct _t_PDOutputIntent {
  std::string profile;
  std::string colorSpace;
};

namespace fs = std::filesystem;

namespace host {
namespace {

constexpr char kUserProfileFolder[] = "ColorProfiles";
constexpr size_t kIccHeaderSize = 128;
// Offsets in bytes from the start of the file. Both fields are four bytes long and lie inside the
// header that ColorSpaceOf reads.
constexpr size_t kIccSignatureAt = 36;
constexpr size_t kIccColorSpaceAt = 16;
constexpr char kIccSignature[] = "acsp";
// The colour spaces that an output intent can describe a printing condition in.
constexpr std::string_view kOutputSpaces[] = {"GRAY", "RGB", "CMYK"};

// The order is the precedence: a profile in the user's own folder hides a system one of the same
// name.
std::vector<fs::path> ProfileFolders() {
  std::vector<fs::path> folders{UserFolder() / kUserProfileFolder,
                                fs::path(g_get_user_data_dir()) / "icc"};
  for (const char* const* data = g_get_system_data_dirs(); *data; ++data) {
    folders.push_back(fs::path(*data) / "color" / "icc");
  }
  return folders;
}

bool IsProfileFile(const fs::directory_entry& entry) {
  std::string extension = entry.path().extension().string();
  // Folding the case lets "PRESS.ICC" count as well as "press.icc".
  for (char& character : extension) character = g_ascii_tolower(character);
  return entry.is_regular_file() && (extension == ".icc" || extension == ".icm");
}

// By name, in the order of the names.
std::map<std::string, fs::path> Profiles() {
  std::map<std::string, fs::path> profiles;
  for (const fs::path& folder : ProfileFolders()) {
    std::error_code error;
    // With the error code, a folder that is missing or cannot be opened gives an empty range
    // instead of throwing, so the other folders are still searched.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      // emplace leaves an existing entry alone, which is what makes the first folder win. Only the
      // last extension goes: "a.b.icc" is named "a.b".
      if (IsProfileFile(entry)) profiles.emplace(entry.path().stem().string(), entry.path());
    }
  }
  return profiles;
}

// The colour space of a file that has an ICC header, or nothing.
std::optional<std::string> ColorSpaceOf(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  char header[kIccHeaderSize] = {};
  // A file shorter than the header fails here, so the fields below are read only from a full
  // buffer.
  if (!stream.read(header, sizeof header)) return {};
  if (std::string_view(header + kIccSignatureAt, 4) != kIccSignature) return {};
  std::string space(header + kIccColorSpaceAt, 4);
  // "RGB " becomes "RGB", the form that kOutputSpaces is compared with. For four blanks the search
  // gives npos, and npos + 1 wraps to 0, so the whole text is erased.
  space.erase(space.find_last_not_of(' ') + 1);
  return space;
}

// Null stands both for an unknown name and for a file without an ICC header. Otherwise the caller
// owns the new record.
PDColorProfile OpenProfile(std::string_view name) {
  const auto profiles = Profiles();
  const auto found = profiles.find(std::string(name));
  if (found == profiles.end()) return nullptr;
  const auto space = ColorSpaceOf(found->second);
  return space ? new _t_PDColorProfile{found->first, *space} : nullptr;
}

std::string ProfileName(PDColorProfile profile) { return profile ? profile->name : ""; }

std::string AtomText(QSAtom atom) { return atom == kNullAtom ? "" : std::string(TextOf(atom)); }

std::string Describe(const PDColorConvertAction& action) {
  // The line has no heading because only its fields are used, set in braces as one rule of a
  // longer list.
  RequestLine fields("");
  fields.AddHex("attributesAll", action.matchAttributesAll)
      .AddHex("attributesAny", action.matchAttributesAny)
      .AddHex("spacesAll", action.matchSpaceTypeAll)
      .AddHex("spacesAny", action.matchSpaceTypeAny)
      .Add("intent", action.matchIntent)
      .Add("action", action.action)
      .Add("convertIntent", action.convertIntent)
      .Add("profile", ProfileName(action.convertProfile))
      .Add("embed", action.embed)
      .Add("preserveBlack", action.preserveBlack)
      .Add("blackPoint", action.useBlackPointCompensation)
      .Add("colorant", AtomText(action.colorantName))
      .Add("alias", AtomText(action.alias))
      .Add("process", action.isProcessColor);
  return "{" + fields.Fields() + "}";
}

std::string Describe(const PDColorConvertAction* actions, int32_t count) {
  // A null list is accepted only with a count of zero, which gives "[]".
  Require(count >= 0 && (actions || count == 0), "A list of rules is malformed.");
  std::string text;
  for (int32_t index = 0; index < count; ++index) {
    text += (index ? " " : "") + Describe(actions[index]);
  }
  return "[" + text + "]";
}

std::string DocTitle(PDDoc doc) {
  if (Live(doc).window) return TitleOf(doc->window);
  const fs::path path = FilePathOf(doc);
  return path.empty() ? "Untitled" : path.filename().string();
}

}  // namespace

// Fills one block with the array of pointers followed by the texts that they point to. With 8-byte
// pointers, the names "A" and "sRGB" need 16 + 2 + 5 = 23 bytes, and the texts start at offsets 16
// and 18. The size and the count are set even when nothing is copied, so a caller can ask with a
// null block first and then allocate.
bool HostShell_GetPrintColorProfiles(void* block, size_t* size, int32_t* count) {
  std::vector<std::string> names;
  size_t bytes = 0;
  for (const auto& [name, file] : Profiles()) {
    // A file that only has the right extension is left out of both the size and the count.
    if (!ColorSpaceOf(file)) continue;
    names.push_back(name);
    bytes += sizeof(char*) + name.size() + 1;
  }
  // The caller's capacity must be read before the next line overwrites it with the size needed.
  const bool fits = block && Deref(size) >= bytes;
  Deref(size) = bytes;
  Deref(count) = static_cast<int32_t>(names.size());
  // A null block is a question about the size and succeeds; a block that is too small fails and
  // stays untouched.
  if (!fits) return block == nullptr;

  auto** pointers = static_cast<char**>(block);
  char* text = reinterpret_cast<char*>(pointers + names.size());
  for (size_t index = 0; index < names.size(); ++index) {
    pointers[index] = text;
    text = std::copy(names[index].begin(), names[index].end(), text);
    *text++ = '\0';
  }
  return true;
}

// Checks only that a file of that name exists. Its header is first read by HostChroma_GetProfile,
// which can therefore still fail for a reference opened here.
bool HostChroma_OpenProfileByName(const char* name, PDColorProfileRef* reference) {
  Deref(reference) = nullptr;
  const auto profiles = Profiles();
  const auto found = profiles.find(std::string(Deref(name) ? name : ""));
  if (found == profiles.end()) return false;
  *reference = new _t_PDColorProfileRef{found->second, found->first};
  return true;
}

bool HostChroma_GetProfile(PDColorProfileRef reference, PDColorProfile* profile) {
  // Cleared first, so that a failure leaves the caller with null and not with an old pointer.
  Deref(profile) = nullptr;
  const auto space = ColorSpaceOf(Deref(reference).file);
  if (!space) return false;
  *profile = new _t_PDColorProfile{reference->name, *space};
  return true;
}

void HostChroma_CloseProfileRef(PDColorProfileRef reference) { delete reference; }

void HostChroma_ReleaseProfile(PDColorProfile profile) { delete profile; }

bool HostChroma_FindProfile(PDColorProfile* profile, QSConstText name) {
  Deref(profile) = OpenProfile(Utf8Of(name));
  return *profile != nullptr;
}

int32_t HostChroma_ConvertPage(PDDoc doc, const PDColorConvertParams* params, int32_t page,
                               bool* changed) {
  // Stays false on success too, since the conversion is only reported and the page keeps its
  // colours.
  Deref(changed) = false;
  // Pages count from 0 here and from 1 in the report: page 0 is written as "page 1".
  if (page < 0 || page >= HostDocument_GetPageCount(doc)) return kErrorNoSuchPage;
  Report(RequestLine("Colour conversion of " + DocTitle(doc) + " page " + std::to_string(page + 1))
             .AddRaw("actions", Describe(Deref(params).actions, params->actionCount))
             .AddRaw("inks", Describe(params->inkActions, params->inkActionCount))
             .Done());
  return kNoError;
}

bool HostChroma_MakeOutputIntent(PDColorProfile profile, PDOutputIntent* intent) {
  Deref(intent) = nullptr;
  // A profile in another space, such as "Lab", gives false and a null intent.
  if (std::ranges::find(kOutputSpaces, Deref(profile).colorSpace) == std::end(kOutputSpaces)) {
    return false;
  }
  *intent = new _t_PDOutputIntent{profile->name, profile->colorSpace};
  return true;
}

void HostChroma_EmbedOutputIntent(PDDoc doc, PDOutputIntent intent) {
  Deref(intent);
  Report(RequestLine("Output intent of " + DocTitle(doc))
             .Add("profile", intent->profile)
             .Add("space", intent->colorSpace)
             .Done("not embedded"));
}

void HostChroma_ReleaseOutputIntent(PDOutputIntent intent) { delete intent; }

}  // namespace host
