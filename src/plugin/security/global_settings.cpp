// Reads and writes the source text of the settings object:
//   ({global:{NAME:{gets:[ORIGIN...], origin:"URL", time:MILLISECONDS, user:true}...},
//     docs:[{PERM_ID:"HEX", CHANGING_ID:"HEX", GETS:[ORIGIN...]}...]})
// where an ORIGIN is {scheme:"...", host:"..."}.
#include "plugin/security/global_settings.h"

#include <utility>

#include "foundation/host_error.h"
#include "foundation/percent_encoding.h"
#include "hostdata/pdf/document_id.h"
#include "plugin/scripts/folder_scripts.h"
#include "plugin/scripts/globals_files.h"
#include "plugin/scripts/upcalls.h"
#include "runtime/context.h"
#include "runtime/event.h"
#include "runtime/script.h"
#include "runtime/source_text.h"
#include "runtime/typed_values.h"
#include "tezra/unicode.h"

namespace {

// The private data of a document's object that says that it has its remembered sources.
constexpr char kSourcesGivenKey[] = "SToken-GlobLoaded";

bool s_fileWasRead = false;

// The object in an own data property; null for anything else, and of null.
template <class Key>
TZObject OwnObject(TZObject object, const Key& key) {
  if (!object) return nullptr;
  const TZContext context = TZObjectGetContext(object);
  const TZVal value = TZValCreate(context, kTemporary);
  TZObjectGetOwnData(object, NewValue(context, key), value);
  return TZValGetType(value) == TZValType::kObject ? ValueAs<TZObject>(value) : nullptr;
}

// Visits the objects among the own properties of an object or array, which may be null.
template <class Visit>
void ForEachEntry(TZObject container, Visit visit) {
  if (!container) return;
  for (const std::u16string& name : TZObjectGetOwnNames(container)) {
    if (const TZObject entry = OwnObject(container, name)) visit(name, entry);
  }
}

OriginSet ReadOrigins(TZObject array) {
  OriginSet origins;
  ForEachEntry(array, [&](const auto&, TZObject entry) {
    origins.insert({OwnString(entry, "scheme"), OwnString(entry, "host")});
  });
  return origins;
}

bool OwnFlag(TZObject object, const char* key) {
  const TZContext context = TZObjectGetContext(object);
  const TZVal value = TZValCreate(context, kTemporary);
  TZObjectGetOwnData(object, NewValue(context, key), value);
  return TZValGetType(value) == TZValType::kBoolean && TZValGetBool(value);
}

double OwnNumber(TZObject object, const char* key) {
  const TZContext context = TZObjectGetContext(object);
  const TZVal value = TZValCreate(context, kTemporary);
  TZObjectGetOwnData(object, NewValue(context, key), value);
  return TZValGetType(value) == TZValType::kNumber ? TZValGetDouble(value) : 0;
}

StoredSettings ReadSettings(TZObject settings) {
  StoredSettings stored;
  ForEachEntry(OwnObject(settings, "global"), [&](const std::u16string& name, TZObject entry) {
    const auto url = QSTextGetURLCopy(CQSText::FromUtf8(OwnString(entry, "origin")).get());
    std::string origin = url ? url.get() : "";
    // Files from before the mark knew the user's variables by their lack of an origin.
    const bool byUser = OwnFlag(entry, "user") || origin.empty();
    stored.variables[CQSText(name).PdfText()] = {
        std::move(origin), ReadOrigins(OwnObject(entry, "gets")), OwnNumber(entry, "time"), byUser};
  });
  ForEachEntry(OwnObject(settings, "docs"), [&](const auto&, TZObject entry) {
    PDDocSecuritySet saved{OwnString(entry, "PERM_ID"), OwnString(entry, "CHANGING_ID"),
                           ReadOrigins(OwnObject(entry, "GETS"))};
    if (!saved.sources.empty() && stored.documents.size() < kRememberedDocuments) {
      stored.documents.push_back(std::move(saved));
    }
  });
  return stored;
}

// What this run loaded. A damaged file is kept aside before the run's end replaces it, so that the
// user can mend it and have the owners back.
void ReadSettingsFile() {
  if (const std::string damage = DamageOf(LoadedGlobals()); !damage.empty()) {
    PrintErrorToJSConsole(FolderScriptName(QVSpecialCategory::kUser, kGlobalSettingsScript) + ": " +
                          damage +
                          "; the persistent variables belong to no document in this run, " +
                          "and both files are kept as they are.");
    return;
  }
  const std::string& bytes = LoadedGlobals().pair.settings;
  std::optional<StoredSettings> stored = ParseGlobalSettings(bytes);
  if (!stored) {
    const std::string copy = KeepDamagedCopy(kGlobalSettingsScript, bytes);
    PrintErrorToJSConsole(
        FolderScriptName(QVSpecialCategory::kUser, kGlobalSettingsScript) +
        ": it cannot be read, so the persistent variables belong to no document in this run" +
        (copy.empty() ? ", and no copy of the file could be kept."
                      : "; the file as it was is kept as " + copy + "."));
    return;
  }
  UpdateGlobalSecurityInfo(std::move(stored->variables));
  gPDDSDeque = std::move(stored->documents);
}

void GiveRememberedSources(PDDoc doc) {
  const TZObject object = TZDocObjFromPDDoc(doc);
  if (!object || GetPrivateNumber(object, kSourcesGivenKey)) return;
  SetPrivateNumber(object, kSourcesGivenKey, true);

  const std::string permanent = GetEncodedID(doc, PDDocIdElement::kPermanent);
  const std::string changing = GetEncodedID(doc, PDDocIdElement::kChanging);
  if (permanent.empty()) return;
  for (const PDDocSecuritySet& saved : gPDDSDeque) {
    if (saved.permanentID != permanent || saved.changingID != changing) continue;
    for (const SchemeAndHost& origin : saved.sources) RecordDocSource(doc, origin);
  }
}

TZObject NewOriginArray(TZContext context, const OriginSet& origins) {
  const TZObject array = NewArray(context);
  for (uint32_t index = 0; const SchemeAndHost& origin : origins) {
    const TZObject entry = NewObject(context);
    DefineProperty(entry, "scheme", origin.scheme);
    DefineProperty(entry, "host", origin.host);
    DefineProperty(array, index++, entry);
  }
  return array;
}

TZObject NewVariableTable(TZContext context, const ProvenanceMap& variables) {
  const TZObject table = NewObject(context);
  for (const auto& [name, provenance] : variables) {
    const TZObject entry = NewObject(context);
    DefineProperty(entry, "gets", NewOriginArray(context, provenance.gets));
    // With its escapes decoded, a URL would not come back as the same bytes.
    DefineProperty(entry, "origin", FromLatin1(provenance.origin));
    if (provenance.time > 0) DefineProperty(entry, "time", provenance.time);
    if (provenance.byUser) DefineProperty(entry, "user", true);
    DefineProperty(table, CQSText::FromPdfText(name), entry);
  }
  return table;
}

TZObject NewDocumentArray(TZContext context, const std::deque<PDDocSecuritySet>& documents) {
  const TZObject array = NewArray(context);
  for (uint32_t index = 0; const PDDocSecuritySet& saved : documents) {
    const TZObject entry = NewObject(context);
    DefineProperty(entry, "PERM_ID", saved.permanentID);
    DefineProperty(entry, "CHANGING_ID", saved.changingID);
    DefineProperty(entry, "GETS", NewOriginArray(context, saved.sources));
    DefineProperty(array, index++, entry);
  }
  return array;
}

}  // namespace

void LoadGlobalSettings(PDDoc doc) {
  if (!std::exchange(s_fileWasRead, true)) CatchHostError(ReadSettingsFile);
  if (doc) GiveRememberedSources(doc);
}

std::string DamageOf(const GlobalsRead& read) {
  if (!read.unreadable.empty()) return read.unreadable;
  const auto& [lines, settings] = read.pair;
  if (settings.empty() && !lines.empty()) {
    return std::string(kGlobalSettingsScript) +
           (read.settingsMissing ? " is missing" : " is empty") + ", though " + kGlobalsScript +
           " keeps variables";
  }
  if (lines.empty() && !settings.empty()) {
    const std::optional<StoredSettings> stored = ParseGlobalSettings(settings);
    if (stored && !stored->variables.empty()) {
      return std::string(kGlobalsScript) + (read.linesMissing ? " is missing" : " is empty") +
             ", though " + kGlobalSettingsScript + " names variables";
    }
  }
  return "";
}

// The file runs in a context of its own, where no script has planted anything, so that the same
// bytes always give the same settings. Those last read are kept, since start-up and the save at
// the end each look at the same file more than once.
std::optional<StoredSettings> ParseGlobalSettings(std::string_view bytes) {
  if (bytes.empty()) return StoredSettings();
  static auto& last = *new std::optional<std::pair<std::string, StoredSettings>>;
  if (last && last->first == bytes) return last->second;
  std::optional<StoredSettings> stored;
  CatchHostError([&] {
    const OnExit restore([previous = TZGetExecScriptFlag()] { TZSetExecScriptFlag(previous); });
    TZSetExecScriptFlag(true);
    const Owned<TZContext, TZContextDestroy> context(
        QTZCreateTZContext(TZPeekPrivateContext(), {}));
    const TempScope scope(context.get());
    QTZEventInit(context.get());
    const TZVal settings = RunGlobalSettingsText(context.get(), std::string(bytes));
    if (!settings) return;
    stored = TZValGetType(settings) == TZValType::kObject
                 ? ReadSettings(ValueAs<TZObject>(settings))
                 : StoredSettings();
  });
  // A run that failed, as one stopped by the user, may not fail again.
  if (stored) last.emplace(std::string(bytes), *stored);
  return stored;
}

std::string FormatGlobalSettings(TZContext context, const StoredSettings& stored) {
  const TempScope scope(context);
  const TZObject settings = NewObject(context);
  if (!stored.variables.empty()) {
    DefineProperty(settings, "global", NewVariableTable(context, stored.variables));
  }
  if (!stored.documents.empty()) {
    DefineProperty(settings, "docs", NewDocumentArray(context, stored.documents));
  }
  return std::string(MarkedText(TZValGetSource(NewValue(context, settings)).value()).Bytes());
}
