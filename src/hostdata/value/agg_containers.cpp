// Entries of tagged containers, their flat form, groups, and merging maps.
#include <algorithm>

#include "foundation/c_strings.h"
#include "hostdata/value/agg_rules.h"
#include "tezra/host/kernel.h"

namespace {

using enum CAgg::CAggType;

// A key of a 16-bit text is made an atom of its PDFDocEncoding form.
QSAtom AtomOf(TZConstStr key) {
  // Bytes of other encodings are used as they are. 16-bit text holds zero bytes, which would cut
  // short a name read as a C string.
  if (TZStrGetEncoding(key) != TZEncoding::kUnicode) {
    return HostKernel_AtomFromString(TZStrGetBytes(key));
  }
  const CTZStr narrow(TZStrCopySetEncodingImpl(key, TZEncoding::kPdfDoc));
  return HostKernel_AtomFromString(TZStrGetBytes(narrow.get()));
}

// A name of PDF is bytes, which may begin as marked text would.
CTZStr KeyOf(QSAtom atom) {
  return CTZStr::FromBytes(HostKernel_AtomToString(atom), TZEncoding::kPdfDoc);
}

}  // namespace

CAgg& CAgg::operator[](int32_t index) {
  // toVector turns a value of another type into a vector first, so reading through an index can
  // change the value. Index 5 on a vector of 2 resizes it to 6, and the elements between are
  // default values. A later growth may move the elements and leave the returned reference
  // dangling.
  Vector& elements = toVector();
  if (elements.size() <= size_t(index)) elements.resize(size_t(index) + 1);
  return elements[size_t(index)];
}

CAgg& CAgg::operator[](const CTZStr& key) {
  // A map keyed by atoms is used as it stands; toMap would rekey the whole of it by text. As with
  // a standard map, [] adds an entry for a missing key, so probing is left to has.
  if (getType() == kQSAtomMap) return (*payload<kQSAtomMap>().p)[AtomOf(key.get())];
  return toMap()[key];
}

CAgg& CAgg::operator[](TZConstStr key) {
  if (getType() == kQSAtomMap) return (*payload<kQSAtomMap>().p)[AtomOf(key)];
  return toMap()[CTZStr(TZStrCopyImpl(key))];
}

CAgg& CAgg::operator[](const char* key) { return (*this)[CTZStr(key, TZEncoding::kDetect)]; }

CAgg& CAgg::operator[](QSAtom atom) {
  if (getType() == kMap) return (*payload<kMap>().p)[KeyOf(atom)];
  return toQSAtomMap()[atom];
}

bool CAgg::has(QSAtom atom) const {
  if (const auto* map = std::get_if<kMap>(&value_)) {
    return map->p->contains(CTZStr::FromBytes(HostKernel_AtomToString(atom), TZEncoding::kDetect));
  }
  if (const auto* map = std::get_if<kQSAtomMap>(&value_)) return map->p->contains(atom);
  return false;
}

bool CAgg::has(TZConstStr key) const {
  if (!key) return false;
  const CTZStr text(TZStrCopySetEncodingImpl(key, TZEncoding::kDetect));
  if (const auto* map = std::get_if<kMap>(&value_)) return map->p->contains(text);
  if (const auto* map = std::get_if<kQSAtomMap>(&value_)) {
    // Probing for a key that is absent makes no atom.
    QSAtom atom = kNullAtom;
    return HostKernel_AtomExistsForString(TZStrGetBytes(text.get()), &atom) &&
           map->p->contains(atom);
  }
  return false;
}

bool CAgg::has(const char* key) const { return has(CTZStr(key, TZEncoding::kDetect).get()); }

bool CAgg::hasSameValue(QSAtom atom, const CAgg& value) {
  // has must come first: [] on a missing atom would add an entry, and on a value that is no map it
  // would change its type.
  return has(atom) && (*this)[atom] == value;
}

bool CAgg::hasSameAtomValue(QSAtom atom, QSAtom value) {
  CAgg expected;
  expected.become<kQSAtom>(value);
  return hasSameValue(atom, expected);
}

// The value is keyed by atoms from here on, even if it was keyed by text or the atom is absent.
void CAgg::remove(QSAtom atom) { toQSAtomMap().erase(atom); }

void CAgg::remove(const CTZStr& key) { toMap().erase(key); }

CAgg::Vector& CAgg::toVectorOf(std::initializer_list<CAggType> types) {
  Vector& elements = toVector();
  for (CAgg& element : elements) element.convert(types);
  return elements;
}

CAgg::Map& CAgg::toMapOf(std::initializer_list<CAggType> types) {
  Map& map = toMap();
  for (auto& [key, entry] : map) entry.convert(types);
  return map;
}

CAgg::AtomMap& CAgg::toQSAtomMapOf(std::initializer_list<CAggType> types) {
  AtomMap& map = toQSAtomMap();
  for (auto& [key, entry] : map) entry.convert(types);
  return map;
}

CAgg::Vector& CAgg::map2VectorPERLStyle() {
  Vector flat;
  if (getType() == kQSAtomMap) {
    // The flat list is built aside, as the map being read belongs to the value and goes when
    // become replaces it. A map of a to 1 and b to 2 gives a, 1, b, 2.
    for (const auto& [atom, entry] : *payload<kQSAtomMap>().p) {
      flat.emplace_back().become<kQSAtom>(atom);
      flat.push_back(entry);
    }
  } else {
    for (const auto& [key, entry] : toMap()) {
      flat.emplace_back(key.get());
      flat.push_back(entry);
    }
  }
  become<kVector>(std::move(flat));
  return *payload<kVector>().p;
}

CAgg::Map& CAgg::vector2MapPERLStyle() {
  Vector& flat = toVector();
  Map map;
  // Elements are taken in pairs, and a key left without a value is dropped: a, 1, b gives one
  // entry. For a repeated key the last value wins, so a, 1, a, 2 maps a to 2.
  for (size_t i = 0; i + 1 < flat.size(); i += 2) {
    map.insert_or_assign(CTZStr(TZStrCopyImpl(flat[i].toTZStr())), flat[i + 1]);
  }
  become<kMap>(std::move(map));
  return *payload<kMap>().p;
}

CAgg::AtomMap& CAgg::vector2QSAtomMapPERLStyle() {
  Vector& flat = toVector();
  AtomMap map;
  for (size_t i = 0; i + 1 < flat.size(); i += 2)
    map.insert_or_assign(flat[i].toQSAtom(), flat[i + 1]);
  become<kQSAtomMap>(std::move(map));
  return *payload<kQSAtomMap>().p;
}

namespace {

CAgg::Vector Grouped(size_t count, size_t size, auto&& elementAt) {
  // Rounds up, so 7 elements in groups of 3 make (7 + 2) / 3 = 3 groups of 3, 3 and 1, and no
  // elements make no group. A size of 0 would divide by zero; splitVector raises it to 1
  // beforehand.
  CAgg::Vector groups((count + size - 1) / size);
  // toVector gives the new groups their vector type, which payload<kVector> in the next loop
  // relies on.
  for (CAgg& group : groups) group.toVector().reserve(size);
  for (size_t i = 0; i < count; ++i) groups[i / size].payload<kVector>().p->push_back(elementAt(i));
  return groups;
}

bool IsArray(CAgg& value) {
  return value.getType() == kCosObj &&
         HostObjects_GetType(value.payload<kCosObj>()) == CosType::kArray;
}

}  // namespace

CAgg::Vector& CAgg::splitVector(int32_t size) {
  const size_t groupSize = size_t(std::max(size, 1));
  if (IsArray(*this)) {
    const CosObj array = payload<kCosObj>();
    // A negative length would become a huge count when cast to size_t, so it counts as an empty
    // array.
    const size_t length = size_t(std::max(0, HostObjects_ArrayLength(array)));
    become<kVector>(Grouped(length, groupSize, [&](size_t i) {
      return CAgg(HostObjects_ArrayGet(array, int32_t(i)));
    }));
    return *payload<kVector>().p;
  }
  Vector& elements = toVector();
  Vector groups = Grouped(elements.size(), groupSize, [&](size_t i) { return elements[i]; });
  become<kVector>(std::move(groups));
  return *payload<kVector>().p;
}

CAgg::Vector& CAgg::joinVector() {
  Vector& groups = toVector();
  Vector joined;
  size_t done = 0;
  for (CAgg& group : groups) {
    if (IsArray(group)) {
      const CosObj array = group.payload<kCosObj>();
      const int32_t length = HostObjects_ArrayLength(array);
      for (int32_t i = 0; i < length; ++i) joined.emplace_back(HostObjects_ArrayGet(array, i));
    } else {
      for (const CAgg& element : group.toVector()) joined.push_back(element);
    }
    // Room for as many elements as the groups so far promise for all of them.
    ++done;
    // With 4 groups and 10 elements after the first, 40 are projected; a capacity below 30 is then
    // raised to 53. The count of groups done is at least 1 here, so the division holds.
    const size_t projected = groups.size() * joined.size() / done;
    if (joined.capacity() < projected * 3 / 4) joined.reserve(projected * 4 / 3);
  }
  become<kVector>(std::move(joined));
  return *payload<kVector>().p;
}

void CAgg::combine(const Map& other, bool deep) {
  Map& map = toMap();
  for (const auto& [key, entry] : other) {
    const auto mine = map.find(key);
    const bool nested = entry.getType() == kMap || entry.getType() == kQSAtomMap;
    // Deep merging needs a map on the other side and an entry here. Combining a: {x: 1} with a:
    // {y: 2} gives a: {x: 1, y: 2} when deep, and a: {y: 2} otherwise, as the other side's entry
    // replaces ours.
    if (deep && nested && mine != map.end()) {
      // A copy, because the nested call may convert its argument and other is const.
      CAgg theirs = entry;
      mine->second.combine(theirs, deep);
    } else {
      map.insert_or_assign(key, entry);
    }
  }
}

void CAgg::combine(const AtomMap& other, bool deep) {
  AtomMap& map = toQSAtomMap();
  for (const auto& [atom, entry] : other) {
    const auto mine = map.find(atom);
    const bool nested = entry.getType() == kMap || entry.getType() == kQSAtomMap;
    if (deep && nested && mine != map.end()) {
      CAgg theirs = entry;
      mine->second.combine(theirs, deep);
    } else {
      map.insert_or_assign(atom, entry);
    }
  }
}

void CAgg::combine(CAgg& other, bool deep) {
  // The other side's kind of key decides the result's. A value that is no map is converted in the
  // caller's own variable.
  if (other.getType() == kQSAtomMap) return combine(other.toQSAtomMap(), deep);
  combine(other.toMap(), deep);
}

namespace {

// Erases the entries for which `drop` holds.
template <class Map, class Drop>
void EraseWhere(Map& map, Drop drop) {
  for (auto i = map.begin(); i != map.end();) {
    i = drop(i->first, i->second) ? map.erase(i) : std::next(i);
  }
}

template <class Map>
void Intersect(Map& map, const Map& other) {
  EraseWhere(map, [&](const auto& key, const CAgg& entry) {
    const auto theirs = other.find(key);
    // Key and value must both match: {a: 1, b: 2} with {a: 1, b: 3} leaves {a: 1}.
    return theirs == other.end() || !(theirs->second == entry);
  });
}

template <class Map>
void Difference(Map& map, const Map& other, bool deep) {
  EraseWhere(map, [&](const auto& key, CAgg& entry) -> bool {
    const auto found = other.find(key);
    if (found == other.end()) return false;
    CAgg theirs = found->second;
    const bool nested = entry.getType() == kMap || entry.getType() == kQSAtomMap;
    // Nested maps are compared entry by entry if both sides have the same kind of key; otherwise
    // they go or stay as a whole. Taking {x: 1} from {x: 1, y: 2} leaves {y: 2}, and an entry
    // whose map ends up empty is dropped.
    if (deep && nested && entry.getType() == theirs.getType()) {
      entry.difference(theirs, deep);
      return entry.isCollectionTypeEmpty();
    }
    return entry == theirs;
  });
}

}  // namespace

void CAgg::intersect(const Map& other) { Intersect(toMap(), other); }
void CAgg::intersect(const AtomMap& other) { Intersect(toQSAtomMap(), other); }

void CAgg::intersect(CAgg& other) {
  if (other.getType() == kQSAtomMap) return intersect(other.toQSAtomMap());
  intersect(other.toMap());
}

void CAgg::difference(const Map& other, bool deep) { Difference(toMap(), other, deep); }
void CAgg::difference(const AtomMap& other, bool deep) { Difference(toQSAtomMap(), other, deep); }

void CAgg::difference(CAgg& other, bool deep) {
  if (other.getType() == kQSAtomMap) return difference(other.toQSAtomMap(), deep);
  difference(other.toMap(), deep);
}
