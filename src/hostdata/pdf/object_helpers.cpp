// Walks over PDF objects that end on cycles, and a copy that needs neither recursion nor a search.
#include "hostdata/pdf/object_helpers.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/atoms.h"
#include "foundation/host_error.h"
#include "foundation/memory.h"
#include "hostdata/cos/dictionaries.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

namespace {

// What an inheritance chain that comes back to itself raises.
constexpr QSErrorCode kErrorParentLoop = 4;

bool IsNull(CosObj object) { return HostObjects_GetType(object) == CosType::kNull; }

// Every container is made empty and recorded first, and filled when its turn comes, so a stream or
// dictionary that leads back to itself finds its copy, and no chain is too long.
class DeepCopier {
 public:
  // The predicate is held by reference, so it must live as long as the copier. CopyCosObjDeep
  // keeps it alive through its own parameter.
  DeepCopier(CosDoc destination, bool share, const CopyKeepProc& keep)
      : destination_(destination), share_(share), keep_(keep) {}

  CosObj Copy(CosObj root, bool makeIndirect) {
    const CosObj result = CopyOf(root, makeIndirect);
    while (!unfilled_.empty()) {
      // The pair is taken by value and popped before the call, because Fill appends to the same
      // vector and may move its storage.
      const auto [source, copy] = unfilled_.back();
      unfilled_.pop_back();
      Fill(source, copy);
    }
    return result;
  }

 private:
  // Only indirect objects are looked up and recorded; a direct one is copied each time it is met.
  // The order of the tests matters: sharing needs no record, and an object already copied is
  // answered with that copy before the predicate is asked about it again.
  CosObj CopyOf(CosObj source, bool makeIndirect = false) {
    const bool indirect = HostObjects_IsIndirect(source);
    if (indirect) {
      const bool ours = HostObjects_GetDocument(source) == destination_;
      if (ours && share_) return source;
      if (const auto known = copies_.find(source.bits); known != copies_.end()) {
        return known->second;
      }
      if (ours && keep_ && keep_(source)) return source;
    }
    const CosObj copy = Begin(source, indirect || makeIndirect);
    // Begin does not descend into containers, so the copy is on record before any of its children
    // are visited. A dictionary whose child points back to it therefore finds this entry instead
    // of starting a second copy.
    if (indirect) copies_.emplace(source.bits, copy);
    return copy;
  }

  // Scalars are finished here, while dictionaries, arrays and streams come back empty and wait in
  // the list for Fill.
  CosObj Begin(CosObj source, bool indirect) {
    const CosDoc target = destination_;
    switch (HostObjects_GetType(source)) {
      case CosType::kInteger:
        return HostObjects_NewInteger(target, indirect, HostObjects_GetIntegerValue(source));
      case CosType::kReal:
        return HostObjects_NewReal(target, indirect, HostObjects_GetRealValue(source));
      case CosType::kBoolean:
        return HostObjects_NewBoolean(target, indirect, HostObjects_GetBooleanValue(source));
      case CosType::kName:
        return HostObjects_NewName(target, indirect, HostObjects_GetNameValue(source));
      case CosType::kString: {
        size_t size = 0;
        // The block owns the host's copy of the bytes until the new string is made. The size
        // travels with it, so zero bytes within the string do not cut it short.
        const HostBlock<char> bytes(HostObjects_GetStringCopy(source, &size));
        return HostObjects_NewString(target, indirect, bytes.get(), size);
      }
      case CosType::kDict:
        return Unfilled(source, HostObjects_NewDict(target, indirect));
      case CosType::kArray:
        return Unfilled(source, HostObjects_NewArray(target, indirect));
      case CosType::kStream: {
        // Reading and writing both use the stored form, so the data is neither decoded nor encoded
        // again. The filter entries that describe it follow when Fill copies the dictionary.
        const Owned<QSStm, HostUtility_CloseStream> data(
            HostObjects_OpenStream(source, CosStreamForm::kStored));
        return Unfilled(source, HostObjects_NewStream(target, data.get(), CosStreamForm::kStored,
                                                      HostObjects_NewNull()));
      }
      case CosType::kNull:
        break;
    }
    return HostObjects_NewNull();
  }

  CosObj Unfilled(CosObj source, CosObj copy) {
    unfilled_.emplace_back(source, copy);
    return copy;
  }

  // A stream's dictionary is filled through the stream.
  void Fill(CosObj source, CosObj copy) {
    if (HostObjects_GetType(source) == CosType::kArray) {
      // Indices run downward, so an array of three is filled as 2, 1, 0 and the first put already
      // reaches the final length.
      for (int32_t i = HostObjects_ArrayLength(source) - 1; i >= 0; --i) {
        HostObjects_ArrayPut(copy, i, CopyOf(HostObjects_ArrayGet(source, i)));
      }
      return;
    }
    // The entries are gathered first and copied afterwards, so no object is made or changed, and
    // no copy can raise, while the host is still enumerating the source.
    std::vector<std::pair<QSAtom, CosObj>> entries;
    HostObjects_EnumElements(
        source,
        [](CosObj key, CosObj value, void* data) {
          static_cast<decltype(entries)*>(data)->emplace_back(HostObjects_GetNameValue(key), value);
          return true;
        },
        &entries);
    for (const auto& [key, value] : entries) HostObjects_DictPut(copy, key, CopyOf(value));
  }

  const CosDoc destination_;
  const bool share_;
  const CopyKeepProc& keep_;
  std::unordered_map<uint64_t, CosObj> copies_;  // By the handles of indirect sources.
  std::vector<std::pair<CosObj, CosObj>> unfilled_;
};

}  // namespace

CosObj PICosObjInheritedValue(CosObj dictionary, QSAtom key, bool formDefaults) {
  const CosDoc document = HostObjects_GetDocument(dictionary);
  std::unordered_set<uint64_t> visited;
  for (CosObj node = dictionary; !IsNull(node); node = HostObjects_DictGet(node, parent_K)) {
    const CosObj value = HostObjects_DictGet(node, key);
    if (!IsNull(value)) return value;
    // The node is recorded only after its own value was looked for, so a looping chain raises only
    // if none of its nodes has the key. With A and B as each other's parents, the walk visits A, B
    // and A again, and raises there.
    if (!visited.insert(node.bits).second) RaiseHostError(kErrorParentLoop);
  }
  if (!formDefaults) return HostObjects_NewNull();
  const CosObj form = HostObjects_DictGet(HostObjects_GetRoot(document), InteractiveForm_K);
  return HostObjects_DictGet(form, key);
}

void QFRecursiveCosDictRemove(CosObj node, QSAtom key) {
  // The start node counts as seen from the outset, so a kid that leads back to it does not strip
  // its key. A list of pending nodes replaces recursion, so depth costs no call stack.
  std::unordered_set<uint64_t> seen{node.bits};
  std::vector<CosObj> pending{node};
  while (!pending.empty()) {
    const CosObj kids = HostObjects_DictGet(pending.back(), children_K);
    pending.pop_back();
    if (HostObjects_GetType(kids) != CosType::kArray) continue;
    for (int32_t i = 0, count = HostObjects_ArrayLength(kids); i < count; ++i) {
      const CosObj kid = HostObjects_ArrayGet(kids, i);
      if (!seen.insert(kid.bits).second) continue;
      HostObjects_DictRemove(kid, key);
      pending.push_back(kid);
    }
  }
}

void QFCosGetCropBox(CosObj page, QSFixedRect& box) {
  CosObj value = PICosObjInheritedValue(page, CropBox_K, false);
  // Anything but an array sends the search on to the media box, not just an absent entry. Both
  // lookups climb the parent chain.
  if (HostObjects_GetType(value) != CosType::kArray) {
    value = PICosObjInheritedValue(page, MediaBox_K, false);
  }
  PICosMakeRect(value, box);
}

int32_t QFCosGetGetRotate(CosObj page) {
  const CosObj rotation = PICosObjInheritedValue(page, Rotate_K, false);
  return HostObjects_GetType(rotation) == CosType::kInteger ? HostObjects_GetIntegerValue(rotation)
                                                            : 0;
}

void QFCosObjCopyEntry(CosObj source, QSAtom key, CosObj destination, bool move, bool inherited) {
  const CosObj value =
      inherited ? PICosObjInheritedValue(source, key, false) : HostObjects_DictGet(source, key);
  if (IsNull(value)) {
    HostObjects_DictRemove(destination, key);
    return;
  }
  const CosDoc target = HostObjects_GetDocument(destination);
  const bool sameDocument = target == HostObjects_GetDocument(source);
  // A direct value belongs to one container, so within one document it is copied unless it is
  // being moved. An indirect value can simply be referred to from both places.
  const bool needsCopy = !sameDocument || (!HostObjects_IsIndirect(value) && !move);
  HostObjects_DictPut(destination, key,
                      needsCopy ? CopyCosObjDeep(target, value, true, false) : value);
  if (move) HostObjects_DictRemove(source, key);
}

CosObj CopyCosObjDeep(CosDoc destination, CosObj object, bool share, bool makeIndirect,
                      const CopyKeepProc& keep) {
  return DeepCopier(destination, share, keep).Copy(object, makeIndirect);
}

CosObj PICosObjCopy(CosDoc destination, CosObj object, bool share, bool makeIndirect) {
  // Null also comes back for a null source, so a caller that must notice a failure has to look at
  // the source's type as well.
  return OrOnHostError(HostObjects_NewNull(),
                       [&] { return CopyCosObjDeep(destination, object, share, makeIndirect); });
}
