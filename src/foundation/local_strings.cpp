// Looks the localised strings up through the host's string suite.
#include "foundation/local_strings.h"

#include "foundation/extension.h"
#include "foundation/resource_context.h"
#include "tezra/host/application.h"
#include "tezra/host/data.h"
#include "tezra/host/shell.h"
#include "tezra/owned.h"
#include "tezra/unicode.h"

namespace {

// Finds localised texts by id or by key. An id is an index into this table of keys, and the
// lookups end in miGetLocalStringExRaw, which asks the host's string suite and filters the answer.
// Public lookups without Raw in their names first enter a resource context, which has to last
// until the text is fetched. The suite pointer is shared by all of them, acquired on first use and
// kept until it is released.
constexpr const char* kKeys[] = {
#define STRING_ID(key) #key,
#include "foundation/string_ids.def"
#undef STRING_ID
};

const StringSuite* s_suite = nullptr;

// Read once and kept, so a later change of the preference has no effect in this run.
int16_t StringFilter() {
  static const int16_t mode = HostApplication_GetPrefInteger("QVPrivate", "uiStringFilter", 0);
  return mode;
}

std::string CurrentText(const char* key) {
  const Owned<QSText, HostData_DestroyText> text(HostData_NewText());
  miGetLocalStringExRaw(key, text.get());
  return HostData_GetEncoded(text.get(), HostApplication_GetLanguageEncoding());
}

char* CopyOut(std::string_view text, char* buffer, size_t size) {
  if (!buffer || size == 0) return nullptr;
  // One byte is kept back for the zero. An empty text still terminates the buffer, though the
  // answer is then null.
  const size_t length = CutUtf8(text, size - 1).copy(buffer, size - 1);
  buffer[length] = '\0';
  return length > 0 ? buffer : nullptr;
}

}  // namespace

const char* StringKey(StrIDS id) { return id >= 0 && id < std::ssize(kKeys) ? kKeys[id] : nullptr; }

std::string LocalText(StrIDS id) {
  const char* key = StringKey(id);
  if (!key) return {};
  const StWDGResourceContext context;
  return CurrentText(key);
}

std::string LocalText(StrIDS id,
                      std::initializer_list<std::pair<std::string_view, std::string>> markers) {
  std::string text = LocalText(id);
  for (const auto& [marker, value] : markers) {
    // The search resumes behind the inserted value, so a value that contains its own marker is not
    // replaced again. Markers are handled in turn, so a later one is also replaced inside earlier
    // values. A marker must not be empty, as it would match without end.
    for (size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + value.size())) {
      text.replace(at, marker.size(), value);
    }
  }
  return text;
}

char* miGetLocalString(StrIDS id, char* buffer, size_t size) {
  return CopyOut(LocalText(id), buffer, size);
}

char* miGetLocalStringFromStrID(const char* key, char* buffer, size_t size) {
  const StWDGResourceContext context;
  return miGetLocalStringRaw(key, buffer, size);
}

char* mdGetString(StrIDS id, char* buffer, size_t size) {
  return miGetLocalString(id, buffer, size);
}

char* mdGetButtonString(StrIDS id, char* buffer, size_t size) {
  std::string label = LocalText(id);
  // In "Save && &Close" the pair at 5 is stepped over and the single mark at 8 erased, which gives
  // "Save && Close". A mark at the very end goes too, because the string reads as zero just past
  // its last character.
  for (size_t i = label.find('&'); i != label.npos; i = label.find('&', i + 1)) {
    if (label[i + 1] == '&') {
      ++i;
    } else {
      label.erase(i, 1);
    }
  }
  return CopyOut(label, buffer, size);
}

void miGetLocalStringEx(StrIDS id, QSText text) {
  if (const char* key = StringKey(id)) miGetLocalStringExFromStrID(key, text);
}

void miGetLocalStringExFromStrID(const char* key, QSText text) {
  const StWDGResourceContext context;
  miGetLocalStringExRaw(key, text);
}

void miGetQSText(StrIDS id, QSText text) { miGetLocalStringExFromStrID(StringKey(id), text); }

char* miGetLocalStringRaw(const char* key, char* buffer, size_t size) {
  return CopyOut(CurrentText(key), buffer, size);
}

void miGetLocalStringExRaw(const char* key, QSText text) {
  if (!text) return;
  // Emptied before anything can fail, so a failed lookup does not leave the old text behind.
  HostData_MakeTextEmpty(text);
  AcquireLocalStringSuites();
  if (!s_suite || !key) return;
  HostShell_GetLocalString(s_suite->GetPluginAccess(HostSuites_GetPluginRef(gExtensionID)), key,
                           text);
  HostData_ApplyStringFilter(text, StringFilter());
}

void miAddLocalString(const char* key, const char* text) { HostShell_AddLocalString(key, text); }

void AcquireLocalStringSuites() {
  if (s_suite) return;
  const void* suite = nullptr;
  if (const SuiteAccessTable* access = HostSuites_GetAccessTable()) {
    access->AcquireSuite(StringSuite::kName, StringSuite::kVersion, &suite);
  }
  s_suite = static_cast<const StringSuite*>(suite);
}

void ReleaseLocalStringSuites() {
  // Clearing the pointer here makes a second release do nothing and lets a later lookup acquire
  // the suite again.
  if (!std::exchange(s_suite, nullptr)) return;
  HostSuites_GetAccessTable()->ReleaseSuite(StringSuite::kName, StringSuite::kVersion);
}
