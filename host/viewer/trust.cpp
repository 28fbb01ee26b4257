// Decides which documents are trusted: those that were opened from a listed location.
//
//   TrustManager/TrustedFolders/AlwaysTrustedForJavaScript/1="/home/ann/forms"
//
// A location is the absolute path or the file URL of a document or of a folder above it.
#include <glib.h>

#include <algorithm>

#include "core/preferences.h"
#include "pdf/document.h"
#include "tezra/host/auxiliary.h"
#include "tezra/owned.h"

namespace fs = std::filesystem;

namespace host {
namespace {

constexpr const char* kLocationKinds[] = {"TrustedFolders", "TrustedSites"};
constexpr char kTrustedList[] = "AlwaysTrustedForJavaScript";

fs::path PathOfLocation(const std::string& location) {
  if (location.starts_with('/')) return location;
  const Owned<char*, g_free> path(g_filename_from_uri(location.c_str(), nullptr, nullptr));
  return path ? path.get() : "";
}

bool LiesIn(const fs::path& origin, const std::string& location) {
  std::error_code error;
  const fs::path root = fs::canonical(PathOfLocation(location), error);
  return !error && std::ranges::mismatch(root, origin).in1 == root.end();
}

bool IsListed(const fs::path& origin) {
  for (const char* kind : kLocationKinds) {
    const auto* lists = std::get_if<BoxedCabinet>(FindPreference("TrustManager", kind));
    const Cabinet* list = lists ? lists->get()->FindCabinet(kTrustedList) : nullptr;
    if (!list) continue;
    for (const std::string& key : list->Keys()) {
      const auto* location = list->Find<BoxedText>(key);
      if (location && LiesIn(origin, Utf8Of(location->get()))) return true;
    }
  }
  return false;
}

}  // namespace

bool HostAuxiliary_TrustManagerQuery(PDDoc doc, TrustAction action, const void*) {
  switch (action) {
    case TrustAction::kPrivilegedScripts:
    case TrustAction::kSilentPrinting:
    case TrustAction::kScriptsWhileDisabled:
      return IsOpen(doc) && IsListed(doc->origin);
    default:
      return false;
  }
}

}  // namespace host
