// The keyed stores of typed values, and the operations that plug-ins have on them.
#include "core/cabinet.h"

#include <algorithm>
#include <span>

#include "core/error.h"
#include "tezra/host/data.h"
#include "tezra/unicode.h"

// The map's std::less<> lets a string_view be looked up without building a std::string. The
// pointer leads into the map's own node, so it lasts until the key is removed, while a later Put
// on the key changes what it points to.
const host::CabinetValue* _t_QSCabinet::Find(std::string_view key) const {
  const auto entry = entries_.find(key);
  return entry != entries_.end() ? &entry->second.value : nullptr;
}

// Constness ends at the box: a const cabinet still hands out a nested one that can be changed.
_t_QSCabinet* _t_QSCabinet::FindCabinet(std::string_view key) const {
  const auto* nested = Find<host::BoxedCabinet>(key);
  return nested ? nested->get() : nullptr;
}

// Any other value under the key, a plain number too, is lost, while the key keeps its place in the
// order. The reference lasts until the key is next overwritten or removed.
_t_QSCabinet& _t_QSCabinet::EnsureCabinet(std::string_view key) {
  if (!FindCabinet(key)) Put(key, host::BoxedCabinet(_t_QSCabinet()));
  return *FindCabinet(key);
}

void _t_QSCabinet::Put(std::string_view key, host::CabinetValue value) {
  // An existing key keeps its entry and its order; only the value is replaced, which destroys the
  // old box and ends handles to it. The counter rises even then, so orders may have gaps but never
  // repeat: a, b, a, c get 0, 1, (2 unused), 3. The move is required, since Boxed has no copy
  // assignment.
  entries_.try_emplace(std::string(key), Entry{nextOrder_++}).first->second.value =
      std::move(value);
}

// An absent key is ignored. A key that is removed and put again goes to the end of the order.
void _t_QSCabinet::Remove(std::string_view key) { entries_.erase(std::string(key)); }

// The map sorts by key, so the entries are sorted again by their order number. The result holds
// copies, which lets callers change the cabinet while they go through it.
std::vector<std::string> _t_QSCabinet::Keys() const {
  std::map<size_t, std::string_view> ordered;
  for (const auto& [key, entry] : entries_) ordered[entry.order] = key;
  std::vector<std::string> keys;
  for (const auto& [order, key] : ordered) keys.emplace_back(key);
  return keys;
}

// Both maps are sorted by key, so comparing them pair by pair is enough, and the order of
// insertion does not count. Types must match as well: an integer 1 differs from an unsigned 1.
// Nested cabinets are compared by content, through Boxed.
bool _t_QSCabinet::operator==(const _t_QSCabinet& other) const {
  return std::ranges::equal(entries_, other.entries_, [](const auto& first, const auto& second) {
    return first.first == second.first && first.second.value == second.second.value;
  });
}

namespace host {
namespace {

// The types of CabinetValue's alternatives, in their order.
constexpr CabinetValueType kTypes[] = {CabinetValueType::kNull,    CabinetValueType::kBool,
                                       CabinetValueType::kInteger, CabinetValueType::kUnsigned,
                                       CabinetValueType::kDouble,  CabinetValueType::kAtom,
                                       CabinetValueType::kString,  CabinetValueType::kText,
                                       CabinetValueType::kPointer, CabinetValueType::kCabinet};
// A variant's index is used directly as an index into kTypes. This catches a missing entry but not
// two that are swapped.
static_assert(std::size(kTypes) == std::variant_size_v<CabinetValue>);

std::string_view Key(const char* key) { return &Deref(key); }

// The type of the fallback selects the alternative, and nothing is converted: an unsigned 7 that
// is asked for as an integer gives the fallback.
template <class T>
T Get(QSCabinet cabinet, const char* key, T fallback) {
  const T* value = Deref(cabinet).Find<T>(Key(key));
  return value ? *value : fallback;
}

// The cabinet keeps ownership. The handle is valid until the key is overwritten or removed, or the
// cabinet is destroyed.
template <class T>
T* GetBoxed(QSCabinet cabinet, const char* key) {
  const auto* box = Deref(cabinet).Find<Boxed<T>>(Key(key));
  return box ? box->get() : nullptr;
}

void Put(QSCabinet cabinet, const char* key, CabinetValue value) {
  Deref(cabinet).Put(Key(key), std::move(value));
}

// Takes ownership of the value; null removes the key instead. Putting back the very object that
// the key already holds must do nothing, because replacing the old box would delete the object
// that the new box had just taken over.
template <class T>
void Adopt(QSCabinet cabinet, const char* key, T* value) {
  if (!value) {
    HostData_CabinetRemove(cabinet, key);
  } else if (value != GetBoxed<T>(cabinet, key)) {
    Put(cabinet, key, Boxed<T>(std::unique_ptr<T>(value)));
  }
}

// The exact overload wins for C strings, so they are stored as text and not as byte strings; other
// types go into the variant as they are.
struct ToValue {
  CabinetValue operator()(const char* text) const { return TextValue(&Deref(text)); }
  CabinetValue operator()(auto scalar) const { return scalar; }
};

}  // namespace

CabinetValue TextValue(std::string_view text) { return BoxedText(_t_QSTextRec{FromUtf8(text)}); }

QSCabinet HostData_NewCabinet() { return new Cabinet; }

// A key that occurs twice keeps its first place and its last value. The unique_ptr frees the
// partly filled cabinet if an exception ends the loop.
QSCabinet HostData_CabinetFromEntryList(const QSCabinetEntry* entries, size_t count) {
  Require(entries || count == 0);
  auto cabinet = std::make_unique<Cabinet>();
  for (const auto& [key, value] : std::span(entries, count)) {
    cabinet->Put(Key(key), std::visit(ToValue(), value));
  }
  return cabinet.release();
}

// The copy is deep: texts and nested cabinets get new addresses, so handles from the original do
// not reach into it. Of a typed pointer only the address is copied, and both cabinets then refer
// to the same object.
QSCabinet HostData_CopyCabinet(QSCabinet cabinet) { return new Cabinet(Deref(cabinet)); }

// Not for a cabinet that was put into another one, whose box deletes it.
void HostData_DestroyCabinet(QSCabinet cabinet) { delete cabinet; }

// The handle stays valid, but those of the texts and cabinets inside do not.
void HostData_ClearCabinet(QSCabinet cabinet) { Deref(cabinet) = Cabinet(); }

void HostData_MergeCabinet(QSCabinet target, QSCabinet source, CabinetMerge mode) {
  // Taken before the loop, since the first Put would make the target non-empty and kRefresh would
  // then stop after one key.
  const bool wasEmpty = Deref(target).size() == 0;
  const Cabinet from = Deref(source);  // The source may lie within the target.
  for (const std::string& key : from.Keys()) {
    const CabinetValue& value = *from.Find(key);
    const CabinetValue* present = target->Find(key);
    switch (mode) {
      case CabinetMerge::kAddMissing:
        if (!present) target->Put(key, value);
        break;
      case CabinetMerge::kReplace:
        target->Put(key, value);
        break;
      // Updates only keys that the target has, except that an empty target takes them all.
      case CabinetMerge::kRefresh:
        if (present || wasEmpty) target->Put(key, value);
        break;
      // Adds nothing: a key goes when its type differs from the source's, so an integer is removed
      // where the source has a string.
      case CabinetMerge::kDropMistyped:
        if (present && present->index() != value.index()) target->Remove(key);
        break;
    }
  }
}

bool HostData_CabinetsEqual(QSCabinet first, QSCabinet second) {
  return Deref(first) == Deref(second);
}

size_t HostData_CountCabinetKeys(QSCabinet cabinet) { return Deref(cabinet).size(); }

bool HostData_CabinetHasKey(QSCabinet cabinet, const char* key) {
  return Deref(cabinet).Find(Key(key)) != nullptr;
}

// A stored null is kNull, which differs from kAbsent for a missing key.
CabinetValueType HostData_CabinetGetType(QSCabinet cabinet, const char* key) {
  const CabinetValue* value = Deref(cabinet).Find(Key(key));
  return value ? kTypes[value->index()] : CabinetValueType::kAbsent;
}

void HostData_CabinetRemove(QSCabinet cabinet, const char* key) { Deref(cabinet).Remove(Key(key)); }

void HostData_EnumCabinet(QSCabinet cabinet, QSCabinetEnumProc visit, void* clientData) {
  Require(visit != nullptr);
  for (const std::string& key : Deref(cabinet).Keys()) {
    // The keys are a snapshot, so the visitor may add or remove some. The type is looked up again
    // for each, which skips keys removed meanwhile; added ones are not visited.
    const CabinetValueType type = HostData_CabinetGetType(cabinet, key.c_str());
    if (type != CabinetValueType::kAbsent && !visit(cabinet, key.c_str(), type, clientData)) break;
  }
}

bool HostData_CabinetGetBool(QSCabinet cabinet, const char* key, bool fallback) {
  return Get(cabinet, key, fallback);
}

int32_t HostData_CabinetGetInteger(QSCabinet cabinet, const char* key, int32_t fallback) {
  return Get(cabinet, key, fallback);
}

uint32_t HostData_CabinetGetUnsigned(QSCabinet cabinet, const char* key, uint32_t fallback) {
  return Get(cabinet, key, fallback);
}

double HostData_CabinetGetDouble(QSCabinet cabinet, const char* key, double fallback) {
  return Get(cabinet, key, fallback);
}

QSAtom HostData_CabinetGetAtom(QSCabinet cabinet, const char* key, QSAtom fallback) {
  return Get(cabinet, key, fallback);
}

void* HostData_CabinetGetPointer(QSCabinet cabinet, const char* key, const char* typeName) {
  const auto* pointer = Deref(cabinet).Find<TypedPointer>(Key(key));
  // The type name must match exactly, or the caller gets null rather than an address of another
  // type.
  return pointer && pointer->typeName == Key(typeName) ? pointer->address : nullptr;
}

// Null for a text value, which is a different type. The characters belong to the cabinet and last
// until the value is replaced or removed.
const char* HostData_CabinetGetString(QSCabinet cabinet, const char* key) {
  const auto* bytes = Deref(cabinet).Find<std::string>(Key(key));
  return bytes ? bytes->c_str() : nullptr;
}

QSText HostData_CabinetGetText(QSCabinet cabinet, const char* key) {
  return GetBoxed<_t_QSTextRec>(cabinet, key);
}

QSCabinet HostData_CabinetGetCabinet(QSCabinet cabinet, const char* key) {
  return GetBoxed<Cabinet>(cabinet, key);
}

void HostData_CabinetPutBool(QSCabinet cabinet, const char* key, bool value) {
  Put(cabinet, key, value);
}

void HostData_CabinetPutInteger(QSCabinet cabinet, const char* key, int32_t value) {
  Put(cabinet, key, value);
}

void HostData_CabinetPutUnsigned(QSCabinet cabinet, const char* key, uint32_t value) {
  Put(cabinet, key, value);
}

void HostData_CabinetPutDouble(QSCabinet cabinet, const char* key, double value) {
  Put(cabinet, key, value);
}

void HostData_CabinetPutAtom(QSCabinet cabinet, const char* key, QSAtom value) {
  Put(cabinet, key, value);
}

void HostData_CabinetPutNull(QSCabinet cabinet, const char* key) { Put(cabinet, key, {}); }

// The type name is copied, but the object stays the caller's: the cabinet does not free it.
void HostData_CabinetPutPointer(QSCabinet cabinet, const char* key, const char* typeName,
                                void* value) {
  Put(cabinet, key, TypedPointer{std::string(Key(typeName)), value});
}

void HostData_CabinetPutText(QSCabinet cabinet, const char* key, QSText value) {
  Adopt(cabinet, key, value);
}

void HostData_CabinetPutCabinet(QSCabinet cabinet, const char* key, QSCabinet value) {
  // A cabinet inside itself would be its own owner, and copying or comparing it would never end.
  Require(!value || value != cabinet, "A cabinet cannot hold itself.");
  Adopt(cabinet, key, value);
}

}  // namespace host
