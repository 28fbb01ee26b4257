// Writes glob.js, whose lines assign the persistent variables again, and glob.settings.js. When
// other runs have replaced the pair since this one read it, their variables are kept beside this
// run's changes: for a variable that both changed, the later change wins.
#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "foundation/host_error.h"
#include "objects/app/global.h"
#include "objects/app/global_variables.h"
#include "plugin/scripts/globals_files.h"
#include "plugin/scripts/script_files.h"
#include "plugin/scripts/script_folders.h"
#include "plugin/scripts/upcalls.h"
#include "runtime/context.h"
#include "runtime/source_text.h"
#include "runtime/value.h"
#include "tezra/unicode.h"

namespace {

// For all lines together, without their ends.
constexpr size_t kMostBytes = 4095;
constexpr size_t kLongestNameShown = 80;

// A variable as the pair of files keeps it. It has no line when its value could not be written.
struct Kept {
  std::optional<std::string> line;
  Provenance provenance;
  bool ours = false;  // Changed by this run, which can still be told that it was left out.
};
// By name, as a PDF text string.
using KeptMap = std::map<std::string, Kept>;

// Nothing for a value that has no source text of a size that could fit.
std::optional<std::string> LineOf(const std::u16string& name, TZVal value) {
  if (TZValGetType(value) == TZValType::kUndefined) return std::nullopt;
  const std::optional<std::u16string> source = TZValGetSource(value, kMostBytes);
  if (!source) return std::nullopt;
  return SavedGlobalLine(name, *source);
}

std::u16string NameOf(const std::string& key) { return CQSText::FromPdfText(key).Units(); }

void ReportLeftOut(const std::string& key, const std::string& reason) {
  PrintErrorToJSConsole("The global variable " +
                        ToUtf8(TZQuoteString(NameOf(key).substr(0, kLongestNameShown))) +
                        " was not saved: " + reason + ".\n");
}

std::string Failure(const std::string& cause) {
  return std::string(kGlobalsScript) +
         ": the persistent global variables could not be saved: " + cause +
         (cause.ends_with('.') ? "" : ".");
}

// Whether this run has made changes that the files would keep.
bool HasChanges() {
  return !s_droppedGlobals.empty() || std::ranges::any_of(s_GlobalVariables, [](const auto& entry) {
    return entry.second.persistent && entry.second.changed;
  });
}

// This run's persistent variables; those that changed in this run alone when `changedOnly`.
KeptMap OurVariables(bool changedOnly) {
  KeptMap kept;
  for (const auto& [key, variable] : s_GlobalVariables) {
    if (!variable.persistent || (changedOnly && !variable.changed)) continue;
    auto line = OrOnHostError(std::optional<std::string>(),
                              [&] { return LineOf(NameOf(key), variable.value); });
    if (!line) ReportLeftOut(key, "its value is too large, or is not plain data");
    kept[key] = {std::move(line), variable.provenance, variable.changed};
  }
  return kept;
}

// What another run wrote. Lines of no form that names its variable are dropped.
KeptMap VariablesIn(const GlobalsPair& pair, std::deque<PDDocSecuritySet>& documents) {
  KeptMap kept;
  std::optional<StoredSettings> settings = ParseGlobalSettings(pair.settings);
  if (settings) {
    for (auto& [key, provenance] : settings->variables) kept[key].provenance = provenance;
    documents = std::move(settings->documents);
  }
  for (size_t start = 0; start < pair.lines.size();) {
    const size_t end = std::min(pair.lines.find('\n', start), pair.lines.size());
    std::string line = pair.lines.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.pop_back();
    if (const auto name = NameOfSavedGlobalLine(line)) kept[CQSText(*name).PdfText()].line = line;
  }
  return kept;
}

// Ours, newest first, then those of the other runs that this one does not hold.
std::deque<PDDocSecuritySet> MergeDocuments(std::deque<PDDocSecuritySet> theirs) {
  std::deque<PDDocSecuritySet> merged = gPDDSDeque;
  for (PDDocSecuritySet& saved : theirs) {
    if (merged.size() >= kRememberedDocuments) break;
    const bool known = std::ranges::any_of(merged, [&](const PDDocSecuritySet& mine) {
      return mine.permanentID == saved.permanentID && mine.changingID == saved.changingID;
    });
    if (!known) merged.push_back(std::move(saved));
  }
  return merged;
}

KeptMap MergeVariables(KeptMap theirs) {
  for (const std::string& key : s_droppedGlobals) theirs.erase(key);
  for (auto& [key, mine] : OurVariables(/*changedOnly=*/true)) {
    const auto other = theirs.find(key);
    if (other == theirs.end() || mine.provenance.time >= other->second.provenance.time) {
      theirs[key] = std::move(mine);
    }
  }
  return theirs;
}

using Entry = const KeptMap::value_type*;

// The lines that the files held come before this run's own changes; then by name.
void PutInTurn(std::vector<Entry>& entries) {
  std::ranges::sort(entries, [](Entry a, Entry b) {
    return std::tie(a->second.ours, a->first) < std::tie(b->second.ours, b->first);
  });
}

size_t SizeOf(const std::vector<Entry>& entries) {
  size_t size = 0;
  for (const Entry entry : entries) size += entry->second.line->size();
  return size;
}

// Which lines fit. The user's own variables come first, and documents share the room that they
// leave: each origin gets an equal part, what one leaves of its part goes to those that need more,
// and what is still free then takes the lines that did not fit in their part. So no document can
// crowd out the user's variables or another document's.
std::set<Entry> LinesThatFit(const KeptMap& variables) {
  std::vector<Entry> user;
  std::map<std::string, std::vector<Entry>> byOrigin;
  for (const auto& entry : variables) {
    if (!entry.second.line) continue;
    if (entry.second.provenance.byUser) {
      user.push_back(&entry);
    } else {
      byOrigin[entry.second.provenance.origin].push_back(&entry);
    }
  }

  std::set<Entry> fit;
  size_t room = kMostBytes;
  const auto fill = [&](std::vector<Entry> entries, size_t part) {
    PutInTurn(entries);
    size_t used = 0;
    for (const Entry entry : entries) {
      const size_t size = entry->second.line->size();
      if (fit.contains(entry) || size > part - used || size > room) continue;
      fit.insert(entry);
      used += size;
      room -= size;
    }
  };
  fill(user, room);

  std::vector<const std::vector<Entry>*> origins;
  for (const auto& [origin, entries] : byOrigin) origins.push_back(&entries);
  std::ranges::sort(origins, {}, [](const auto* entries) { return SizeOf(*entries); });
  for (size_t index = 0; index < origins.size(); ++index) {
    fill(*origins[index], room / (origins.size() - index));
  }
  std::vector<Entry> rest;
  for (const auto* entries : origins) rest.insert(rest.end(), entries->begin(), entries->end());
  fill(rest, room);
  return fit;
}

std::string FormatLines(const KeptMap& variables) {
  const std::set<Entry> fit = LinesThatFit(variables);
  std::string lines;
  for (const auto& entry : variables) {
    if (!entry.second.line) continue;
    if (fit.contains(&entry)) {
      lines += *entry.second.line + "\r\n";
    } else {
      ReportLeftOut(entry.first, std::string("there is no room left in ") + kGlobalsScript);
    }
  }
  return lines;
}

// Answers why the files could not be replaced, when that loses something.
std::optional<std::string> SaveBothFiles(TZContext context) {
  LoadGlobalSettings(nullptr);
  // Read before the lock is taken, which a second lock in this process would wait for.
  const GlobalsRead& loaded = LoadedGlobals();
  const GlobalsLock lock(/*create=*/true);
  const GlobalsRead onDisk = lock.Read();
  // A pair that is not whole may be the user's to mend: it is never written over.
  if (std::string damage = DamageOf(onDisk); !damage.empty()) {
    return HasChanges() ? std::optional(std::move(damage)) : std::nullopt;
  }

  KeptMap variables;
  StoredSettings settings;
  // The same pair as on disk, which is whole, unless it could not be read when loaded.
  if (onDisk.pair == loaded.pair && loaded.unreadable.empty()) {
    variables = OurVariables(/*changedOnly=*/false);
    settings.documents = gPDDSDeque;
  } else {
    std::deque<PDDocSecuritySet> theirDocuments;
    variables = MergeVariables(VariablesIn(onDisk.pair, theirDocuments));
    settings.documents = MergeDocuments(std::move(theirDocuments));
  }
  const std::string lines = FormatLines(variables);
  // Without any line there is nothing whose origin to keep, and an empty glob.js beside names
  // would read as damage.
  if (!lines.empty()) {
    for (const auto& [key, kept] : variables) settings.variables[key] = kept.provenance;
  }

  const GlobalsPair pair{lines, FormatGlobalSettings(context, settings)};
  // A user without a writable folder is not told so while there is nothing to keep or to forget.
  const bool matters =
      !pair.lines.empty() || !settings.documents.empty() || onDisk.pair != GlobalsPair();
  std::optional<std::string> failure = lock.Replace(pair);
  return matters ? failure : std::nullopt;
}

}  // namespace

std::optional<std::string> QTZSaveGlobalVariables() {
  const TZContext context = TZPeekPrivateContext();
  if (!context) return std::nullopt;
  // Making the texts fails when scripts have used up the engine's memory.
  std::optional<std::string> failure = HostErrorMessage(kErrorNoMemory);
  IgnoreErrors([&] { failure = SaveBothFiles(context); });

  while (!s_GlobalVariables.empty()) DeleteGlobalVariable(s_GlobalVariables.begin()->first);
  gPDDSDeque.clear();
  if (failure) return Failure(*failure);
  return std::nullopt;
}
