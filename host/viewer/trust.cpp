// Decides which documents are trusted: those that were opened from a location of the list that
// grants what is asked.
//
//   TrustManager/TrustedFolders/AlwaysTrustedForJavaScript/1="/home/ann/forms"   runs while off
//   TrustManager/TrustedFolders/Privileged/1="/home/ann/tools"                   is privileged
//
// A location is the absolute path or the file URL of a document or of a folder above it. The first
// list is the one that a user fills from a document's message bar; privilege comes only from the
// second, which no document can reach. Whether a script may use a member is for the handler that
// a plug-in registers to say.
#include <glib.h>

#include <algorithm>
#include <map>
#include <string>

#include "core/error.h"
#include "core/preferences.h"
#include "pdf/document.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/shell.h"
#include "tezra/owned.h"

namespace fs = std::filesystem;

namespace host {
namespace {

constexpr const char* kLocationKinds[] = {"TrustedFolders", "TrustedSites"};
constexpr char kRunWhileOffList[] = "AlwaysTrustedForJavaScript";
constexpr char kPrivilegedList[] = "Privileged";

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

bool IsListed(const fs::path& origin, const char* listName) {
  for (const char* kind : kLocationKinds) {
    const auto* lists = std::get_if<BoxedCabinet>(FindPreference("TrustManager", kind));
    const Cabinet* list = lists ? lists->get()->FindCabinet(listName) : nullptr;
    if (!list) continue;
    for (const std::string& key : list->Keys()) {
      const auto* location = list->Find<BoxedText>(key);
      if (location && LiesIn(origin, Utf8Of(location->get()))) return true;
    }
  }
  return false;
}

std::map<std::string, TrustActionHandler, std::less<>> s_handlers;

const TrustActionHandler* HandlerFor(TrustAction action) {
  const auto found =
      std::ranges::find(s_handlers, action, [](const auto& entry) { return entry.second.action; });
  return found != s_handlers.end() ? &found->second : nullptr;
}

}  // namespace

void HostAuxiliary_RegisterTrustActionHandler(const TrustActionHandler* handler, const char* name) {
  Require(Deref(handler).size == sizeof *handler, "The handler has the wrong size.");
  Require(name != nullptr, "A handler needs a name.");
  s_handlers.insert_or_assign(name, *handler);
}

void HostAuxiliary_UnregisterTrustActionHandler(const TrustActionHandler* handler,
                                                const char* name) {
  Deref(handler);
  if (!name) return;
  const auto found = s_handlers.find(name);
  if (found == s_handlers.end()) return;
  const TrustActionHandler removed = found->second;
  s_handlers.erase(found);
  if (removed.saveData) removed.saveData();
}

bool HostAuxiliary_TrustManagerQuery(PDDoc doc, TrustAction action, const void* data) {
  if (const TrustActionHandler* handler = HandlerFor(action); handler && handler->check) {
    return handler->check(doc, data) == 1;
  }
  switch (action) {
    case TrustAction::kPrivilegedScripts:
    case TrustAction::kSilentPrinting:
      return IsOpen(doc) && IsListed(doc->origin, kPrivilegedList);
    case TrustAction::kScriptsWhileDisabled:
      return IsOpen(doc) && IsListed(doc->origin, kRunWhileOffList);
    case TrustAction::kUseMember:
      return true;
    default:
      return false;
  }
}

// Any open document may reach any site, but this viewer leaves it to others to warn the user
// when a document passes data between sites.
bool HostShell_QueryDocDataAccess(PDDoc doc, DataAccessQuery query, QSCabinet cabinet) {
  switch (query) {
    case DataAccessQuery::kUrl:
      Deref(cabinet);
      return IsOpen(doc);
    case DataAccessQuery::kPolicyDecides:
      return false;
    default:
      Raise(kErrorBadParameter, "No such question of data access.");
  }
}

}  // namespace host
