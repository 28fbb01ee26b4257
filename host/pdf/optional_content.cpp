// Optional content: the groups of a document, its default configuration and its current states.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "core/atom.h"
#include "core/error.h"
#include "core/plugin_call.h"
#include "pdf/document.h"
#include "pdf/objects.h"
#include "pdf/walk.h"
#include "tezra/host/document.h"
#include "tezra/host/objects.h"
#include "viewer/notifications.h"

// Keeps one record for each group and one context for each document, and reads or edits the
// groups' dictionaries and the configuration's lists through them. A group's record holds the
// object's number, not its dictionary, so DictionaryOf looks the object up afresh on each use. The
// configuration gives a group's initial state. The context lays states set at run time over it,
// and these stay in memory and are not written to the document. Functions that edit dictionaries
// note a change on the document, while those that set current states broadcast a notification
// instead.
struct _t_PDOCG {
  PDDoc doc;
  QPDFObjGen id;
};

struct _t_PDOCContext {
  PDDoc doc;
  std::map<QPDFObjGen, bool> states;  // Those that differ from the configuration's, or were set.
};

namespace host {
namespace {

// The records of a document, which outlive it so that a stale handle is still recognised.
struct OptionalContent {
  // Handles given out are the addresses of these map entries. A std::map never moves its entries,
  // so the handles hold while others are added.
  std::map<QPDFObjGen, _t_PDOCG> groups;
  _t_PDOCContext context;
};

std::map<uint32_t, std::unique_ptr<OptionalContent>> s_documents;

// Makes the records on first use, keyed by the document's serial. The context starts with no
// states, so each group first follows the configuration.
OptionalContent& RecordsOf(PDDoc doc) {
  auto& records = s_documents[CosDocOf(doc).serial()];
  if (!records) records = std::make_unique<OptionalContent>(OptionalContent{{}, {doc, {}}});
  return *records;
}

QPDFObjectHandle PropertiesOf(PDDoc doc) { return CatalogOf(doc).getKey("/OCProperties"); }

// The object must be indirect, because its number is what identifies a group here. A direct
// dictionary is refused even if its type is /OCG.
bool IsGroup(QPDFObjectHandle object) {
  return object.isIndirect() && object.isDictionary() && object.getKey("/Type").isName() &&
         object.getKey("/Type").getName() == "/OCG";
}

// Gives the same pointer for the same object each time, since try_emplace leaves an existing
// record alone. The enumerators count on this when they drop duplicates by pointer. Null for
// anything but a group.
PDOCG GroupOf(PDDoc doc, const QPDFObjectHandle& object) {
  if (!IsGroup(object)) return nullptr;
  const QPDFObjGen id = object.getObjGen();
  return &RecordsOf(doc).groups.try_emplace(id, _t_PDOCG{doc, id}).first->second;
}

// Also serves as a check: several callers ignore the result and want only the error it raises when
// the object under this number is no longer a group.
QPDFObjectHandle DictionaryOf(PDOCG group) {
  Live(Deref(group).doc);
  QPDFObjectHandle object = CosDocOf(group->doc).pdf().getObject(group->id);
  if (!IsGroup(object)) Raise(kErrorBadParameter, "The optional content group no longer exists.");
  return object;
}

QPDFObjectHandle ConfigOf(PDOCConfig config) { return ObjectOf(config, CosType::kDict); }

void NotifyChanged(PDOCG group) { CosDocOf(group->doc).NoteChange(); }

// Takes a finished list, so a callback may change the document's own lists without upsetting the
// loop. A callback that answers false ends the visit.
void Visit(const std::vector<PDOCG>& groups, PDOCGEnumProc visit, void* data) {
  Require(visit != nullptr);
  const CallUnderWay call(CallUnderWay::Into::kPlugin);
  for (PDOCG group : groups) {
    // The callback may have closed the document, so this is asked again before each call. Reading
    // group->doc still works then, as the records stay.
    if (!IsOpen(group->doc) || !visit(group, data)) return;
  }
}

// The array under a configuration's key, as a list.
bool ListHolds(QPDFObjectHandle config, const char* key, PDOCG group) {
  QPDFObjectHandle list = config.getKey(key);
  if (!list.isArray()) return false;
  for (const QPDFObjectHandle& item : list.getArrayAsVector()) {
    // Groups are matched by object number and generation, so a direct item in the array never
    // matches.
    if (item.isIndirect() && item.getObjGen() == group->id) return true;
  }
  return false;
}

// Takes out every mention of the group and then adds at most one at the end. With groups 5, 7, 5
// in the list, listing 5 gives 7, 5, and unlisting it gives 7. The result is a new array, so an
// array that was shared with another key is left as it was.
void SetListed(QPDFObjectHandle config, const char* key, PDOCG group, bool listed) {
  std::vector<QPDFObjectHandle> items;
  if (QPDFObjectHandle list = config.getKey(key); list.isArray()) items = list.getArrayAsVector();
  std::erase_if(items, [&](const QPDFObjectHandle& item) {
    return item.isIndirect() && item.getObjGen() == group->id;
  });
  // Raises if the group is gone, before the configuration has been touched.
  if (listed) items.push_back(DictionaryOf(group));
  if (items.empty()) {
    config.removeKey(key);
  } else {
    config.replaceKey(key, QPDFObjectHandle::newArray(items));
  }
}

bool BaseStateIsOn(QPDFObjectHandle config) {
  QPDFObjectHandle base = config.getKey("/BaseState");
  // Only /OFF counts as off. A missing base state, or any other name, counts as on.
  return !base.isName() || base.getName() != "/OFF";
}

bool InitialState(PDOCG group, QPDFObjectHandle config) {
  // Without a configuration every group is on.
  if (!config.isDictionary()) return true;
  // /OFF is looked at first, so a group listed under both keys is off.
  if (ListHolds(config, "/OFF", group)) return false;
  return ListHolds(config, "/ON", group) || BaseStateIsOn(config);
}

QPDFObjectHandle DefaultConfigOf(PDDoc doc) {
  QPDFObjectHandle config = ValueAt(PropertiesOf(doc), "/D");
  return config.isDictionary() ? config : QPDFObjectHandle::newNull();
}

// What a group's usage says of a category: on, off, or nothing. Only the categories whose usage is
// a plain state are read; zoom, user and language usage say nothing here.
std::optional<bool> UsageState(QPDFObjectHandle group, const std::string& category) {
  static const std::map<std::string, std::string> kStateKeys = {
      {"/View", "/ViewState"}, {"/Print", "/PrintState"}, {"/Export", "/ExportState"}};
  const auto key = kStateKeys.find(category);
  if (key == kStateKeys.end()) return std::nullopt;
  QPDFObjectHandle state = ValueAt(ValueAt(group.getKey("/Usage"), category), key->second);
  if (!state.isName()) return std::nullopt;
  if (state.getName() == "/ON") return true;
  if (state.getName() == "/OFF") return false;
  return std::nullopt;
}

}  // namespace

void HostDocument_DocEnumOCGs(PDDoc doc, PDOCGEnumProc visit, void* clientData) {
  std::vector<PDOCG> groups;
  // A group listed twice is visited once, at its first place.
  std::set<PDOCG> seen;
  if (QPDFObjectHandle list = ValueAt(PropertiesOf(doc), "/OCGs"); list.isArray()) {
    for (const QPDFObjectHandle& item : list.getArrayAsVector()) {
      if (const PDOCG group = GroupOf(doc, item); group && seen.insert(group).second) {
        groups.push_back(group);
      }
    }
  }
  Visit(groups, visit, clientData);
}

void HostDocument_PageEnumOCGs(PDPage page, PDOCGEnumProc visit, void* clientData) {
  const PDDoc doc = Deref(page).doc;
  std::vector<PDOCG> groups;
  std::set<PDOCG> seen;
  const auto add = [&](const QPDFObjectHandle& object) {
    if (const PDOCG group = GroupOf(doc, object); group && seen.insert(group).second) {
      groups.push_back(group);
    }
  };
  QPDFObjectHandle properties = ValueAt(ValueAt(DictionaryOf(page), "/Resources"), "/Properties");
  if (properties.isDictionary()) {
    // The map is sorted by key, so groups come in the order of their resource names, not in the
    // order the page uses them.
    for (const auto& [name, value] : properties.getDictAsMap()) {
      // A membership dictionary names its groups.
      QPDFObjectHandle members = ValueAt(value, "/OCGs");
      if (members.isArray()) {
        for (const QPDFObjectHandle& member : members.getArrayAsVector()) add(member);
      } else {
        // /OCGs may also be a single group. When it is neither array nor dictionary, the value
        // itself is tried, which GroupOf accepts only if it is a group.
        add(members.isDictionary() ? members : value);
      }
    }
  }
  Visit(groups, visit, clientData);
}

PDOCG HostDocument_OCGFromObject(CosObj object) {
  const CosDoc objects = DocumentOf(object);
  const PDDoc doc = objects ? HostDocument_DocFromCosDocument(objects) : nullptr;
  return doc ? GroupOf(doc, ObjectOf(object)) : nullptr;
}

CosObj HostDocument_OCGGetObject(PDOCG group) {
  return HandleOf(CosDocOf(Deref(group).doc), DictionaryOf(group));
}

PDDoc HostDocument_OCGGetDocument(PDOCG group) { return Deref(group).doc; }

// Returns the full length whatever was copied, so a call without a buffer asks for the size
// needed. No terminating zero is written, and the bytes are the string's own, not converted.
size_t HostDocument_OCGGetName(PDOCG group, char* buffer, size_t size) {
  QPDFObjectHandle name = DictionaryOf(group).getKey("/Name");
  const std::string bytes = name.isString() ? name.getStringValue() : std::string();
  if (buffer) bytes.copy(buffer, std::min(size, bytes.size()));
  return bytes.size();
}

void HostDocument_OCGSetName(PDOCG group, const char* bytes, size_t size) {
  Require(bytes || size == 0);
  DictionaryOf(group).replaceKey("/Name", QPDFObjectHandle::newString({bytes, bytes + size}));
  NotifyChanged(group);
}

size_t HostDocument_OCGGetIntent(PDOCG group, QSAtom* intents, size_t capacity) {
  QPDFObjectHandle intent = DictionaryOf(group).getKey("/Intent");
  std::vector<QPDFObjectHandle> names =
      intent.isArray() ? intent.getArrayAsVector() : std::vector<QPDFObjectHandle>{intent};
  // Drops whatever is not a name, including the null that stands for a missing /Intent, which so
  // gives a count of 0.
  std::erase_if(names, [](QPDFObjectHandle name) { return !name.isName(); });
  Require(intents || capacity == 0);
  // Fills no more than the capacity but returns the full count: with three names and room for two,
  // two are written and 3 is returned. The substr takes off libqpdf's leading slash.
  for (size_t i = 0; i < std::min(capacity, names.size()); ++i) {
    intents[i] = AtomOf(names[i].getName().substr(1));
  }
  return names.size();
}

void HostDocument_OCGSetIntent(PDOCG group, const QSAtom* intents, size_t count) {
  QPDFObjectHandle dictionary = DictionaryOf(group);
  std::vector<QPDFObjectHandle> names;
  for (size_t i = 0; i < count; ++i) names.push_back(QPDFObjectHandle::newName(NameOf(intents[i])));
  // No intents removes the key, one is stored as a plain name, and several as an array. The getter
  // above reads all three forms.
  if (names.empty()) {
    dictionary.removeKey("/Intent");
  } else {
    dictionary.replaceKey("/Intent",
                          names.size() == 1 ? names[0] : QPDFObjectHandle::newArray(names));
  }
  NotifyChanged(group);
}

PDOCContext HostDocument_GetOCContext(PDDoc doc) { return &RecordsOf(doc).context; }

// Null once the document is closed; the context's record can still be read then.
PDDoc HostDocument_OCContextGetDocument(PDOCContext context) {
  return IsOpen(Deref(context).doc) ? context->doc : nullptr;
}

// A state set earlier wins. Otherwise the default configuration is read anew, so edits to it show
// at once for groups that were never set.
bool HostDocument_OCGGetCurrentState(PDOCG group, PDOCContext context) {
  DictionaryOf(group);
  Require(Deref(context).doc == group->doc, "The context is of another document.");
  const auto known = context->states.find(group->id);
  return known != context->states.end() ? known->second
                                        : InitialState(group, DefaultConfigOf(group->doc));
}

void HostDocument_OCGSetCurrentState(PDOCG group, PDOCContext context, bool on) {
  // This also checks the group and the context. Setting the state a group already has records
  // nothing and tells nobody.
  if (HostDocument_OCGGetCurrentState(group, context) == on) return;
  // The entry stays even when the group returns to its configured state. After off and then on
  // again it holds true, and later edits of the configuration no longer affect this group. It is
  // stored before the broadcast, so receivers that ask see the new state.
  context->states[group->id] = on;
  // The list of changed groups ends with a null pointer.
  const PDOCG changed[] = {group, nullptr};
  Broadcast<Notification::kOCContextDidChange>(context, false, changed, 0);
}

// Applies the configuration's rules for one event, and answers whether some group's state was
// changed. Rules run in order, so where two speak of the same group the later one has the last
// word.
bool HostDocument_OCApplyAutoState(PDOCContext context, PDOCConfig config, QSAtom event) {
  const PDDoc doc = Deref(context).doc;
  Live(doc);
  // A document without optional content has no configuration.
  if (HostObjects_GetType(config) == CosType::kNull) return false;
  QPDFObjectHandle rules = ConfigOf(config).getKey("/AS");
  if (!rules.isArray()) return false;
  const std::string eventName = NameOf(event);
  bool changed = false;
  for (const QPDFObjectHandle& rule : rules.getArrayAsVector()) {
    QPDFObjectHandle ruleEvent = ValueAt(rule, "/Event");
    QPDFObjectHandle categories = ValueAt(rule, "/Category");
    QPDFObjectHandle groups = ValueAt(rule, "/OCGs");
    // Both names carry the leading slash here, as NameOf adds it to the event.
    if (!ruleEvent.isName() || ruleEvent.getName() != eventName || !categories.isArray() ||
        !groups.isArray()) {
      continue;
    }
    for (const QPDFObjectHandle& object : groups.getArrayAsVector()) {
      const PDOCG group = GroupOf(doc, object);
      if (!group) continue;
      // Where the categories disagree, one that says off turns the group off.
      std::optional<bool> state;
      for (QPDFObjectHandle category : categories.getArrayAsVector()) {
        if (!category.isName()) continue;
        if (const auto said = UsageState(object, category.getName())) {
          // The first category to speak sets the state, as true and its answer; each later one can
          // only turn it off. On then off gives off, and so does off then on. If none speaks, the
          // state stays empty and the group is left alone.
          state = state.value_or(true) && *said;
        }
      }
      if (state && HostDocument_OCGGetCurrentState(group, context) != *state) {
        HostDocument_OCGSetCurrentState(group, context, *state);
        changed = true;
      }
    }
  }
  return changed;
}

PDOCConfig HostDocument_GetOCConfig(PDDoc doc) {
  QPDFObjectHandle config = DefaultConfigOf(doc);
  // The empty handle stands for no configuration; HostDocument_OCApplyAutoState answers false for
  // a null one.
  return config.isDictionary() ? HandleOf(CosDocOf(doc), config) : CosObj();
}

bool HostDocument_OCGGetInitState(PDOCG group, PDOCConfig config) {
  DictionaryOf(group);
  return InitialState(group, ConfigOf(config));
}

// Lists the group only where it departs from the base state. With a base of on, turning it off
// puts it under /OFF, and turning it on takes it out of both lists. With a base of off, turning it
// on puts it under /ON.
void HostDocument_OCGSetInitState(PDOCG group, PDOCConfig config, bool on) {
  QPDFObjectHandle dictionary = ConfigOf(config);
  // SetListed looks the group up only when adding it, so this raises for a vanished group before
  // either list is edited.
  DictionaryOf(group);
  const bool base = BaseStateIsOn(dictionary);
  SetListed(dictionary, "/ON", group, on && !base);
  SetListed(dictionary, "/OFF", group, !on && base);
  NotifyChanged(group);
}

bool HostDocument_OCGIsLocked(PDOCG group, PDOCConfig config) {
  DictionaryOf(group);
  return ListHolds(ConfigOf(config), "/Locked", group);
}

void HostDocument_OCGSetLocked(PDOCG group, PDOCConfig config, bool locked) {
  SetListed(ConfigOf(config), "/Locked", group, locked);
  NotifyChanged(group);
}

CosObj HostDocument_OCConfigGetOrder(PDOCConfig config) {
  QPDFObjectHandle order = ConfigOf(config).getKey("/Order");
  return order.isArray() ? HandleOf(*DocumentOf(config), order) : CosObj();
}

void HostDocument_OCConfigSetOrder(PDOCConfig config, CosObj order) {
  // Called for its check alone: it raises unless the configuration is a dictionary, before
  // anything is put into it.
  ConfigOf(config);
  HostObjects_DictPut(config, AtomOf("Order"), order);
  DocumentOf(config)->NoteChange();
}

}  // namespace host
