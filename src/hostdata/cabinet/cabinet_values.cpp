// Host cabinets as tagged values and as script objects.
#include "hostdata/cabinet/cabinet_values.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "foundation/c_strings.h"
#include "foundation/memory.h"
#include "hostdata/value/script_values.h"
#include "runtime/context.h"
#include "runtime/object.h"
#include "runtime/typed_values.h"
#include "runtime/value.h"
#include "tezra/host/kernel.h"
#include "tezra/unicode.h"

namespace {

using enum CAgg::CAggType;

constexpr char kEmptyName[] = "_sSs_";
constexpr char kStreamPointer[] = "QSStm";
constexpr char kIconPointer[] = "QVIcon";

bool IsAsciiAlphanumeric(char16_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether the key is made of decimal digits only; the empty key is.
bool IsDigits(std::string_view key) {
  return std::ranges::all_of(key, [](char c) { return c >= '0' && c <= '9'; });
}

// Counts keys "0", "1", ... in order; -1 once one is out of order.
void CountIndex(int32_t& next, const char* key) {
  if (next < 0) return;
  next = IsDigits(key) && miAtoi(key) == next ? next + 1 : -1;
}

// A host error or exception that an enumeration procedure met, to be thrown again once the
// enumeration is over.
struct Deferred {
  std::exception_ptr error;

  template <class Work>
  bool Run(Work&& work) {
    try {
      work();
      return true;
    } catch (...) {
      error = std::current_exception();
      return false;
    }
  }
  void Rethrow() const {
    if (error) std::rethrow_exception(error);
  }
};

void PutInCab(QSCabinet cabinet, const char* key, CAgg& value);

QSCabinet ToCabinet(CAgg& value) {
  OwnedCabinet cabinet(HostData_NewCabinet());
  value.convert({kVector, kMap});
  if (value.getType() == kMap) {
    for (auto& [key, entry] : *value.payload<kMap>().p) {
      const CTZStr name(TZStrCopySetEncodingImpl(key.get(), TZEncoding::kPdfDoc));
      PutInCab(cabinet.get(), TZStrGetBytes(QSCabEncodeName(name).get()), entry);
    }
  } else {
    CAgg::Vector& elements = *value.payload<kVector>().p;
    for (size_t i = 0; i < elements.size(); ++i) {
      PutInCab(cabinet.get(), std::to_string(i).c_str(), elements[i]);
    }
  }
  return cabinet.release();
}

void PutInCab(QSCabinet cabinet, const char* key, CAgg& value) {
  value.convert({kVector, kMap, kTZStr, kQSAtom, kQSBool, kQSInt32, kDouble, kQSStm, kQVIcon});
  switch (value.getType()) {
    case kTZStr: {
      TZStr str = TZStrSetEncoding(value.payload<kTZStr>().get(), TZEncoding::kDetect);
      return HostData_CabinetPutText(
          cabinet, key,
          HostData_TextFromSizedPDFText(TZStrGetBytes(str), size_t(TZStrGetLen(str))));
    }
    case kQSAtom:
      return HostData_CabinetPutAtom(cabinet, key, value.payload<kQSAtom>());
    case kQSInt32:
      return HostData_CabinetPutInteger(cabinet, key, value.payload<kQSInt32>());
    case kQSBool:
      return HostData_CabinetPutBool(cabinet, key, value.payload<kQSBool>() != 0);
    case kDouble:
      return HostData_CabinetPutDouble(cabinet, key, value.payload<kDouble>());
    case kMap:
    case kVector:
      return HostData_CabinetPutCabinet(cabinet, key, ToCabinet(value));
    // The handles themselves are the pointers, so that nothing needs to be freed.
    case kQSStm:
      return HostData_CabinetPutPointer(cabinet, key, kStreamPointer,
                                        value.payload<kQSStm>()->stream);
    case kQVIcon:
      return HostData_CabinetPutPointer(cabinet, key, kIconPointer, value.payload<kQVIcon>());
    default:
      return;
  }
}

struct CabToAgg {
  int32_t next = 0;
  CAgg* target;
  bool atomKeys;
  int depth;
  Deferred deferred;
};

void FromCabinet(CAgg& target, QSCabinet cabinet, bool atomKeys, int depth);

// The entry's value; void for null, and none for what has no tagged form.
std::optional<CAgg> EntryOf(QSCabinet cabinet, const char* key, CabinetValueType kind,
                            const CabToAgg& state) {
  CAgg value;
  switch (kind) {
    case CabinetValueType::kBool:
      value.become<kQSBool>(QSBool{HostData_CabinetGetBool(cabinet, key, false)});
      return value;
    case CabinetValueType::kInteger:
      return CAgg(HostData_CabinetGetInteger(cabinet, key, 0));
    case CabinetValueType::kAtom:
      value.become<kQSAtom>(HostData_CabinetGetAtom(cabinet, key, kNullAtom));
      return value;
    case CabinetValueType::kDouble:
      return CAgg(HostData_CabinetGetDouble(cabinet, key, 0.0));
    case CabinetValueType::kString:
      value.become<kTZStr>(HostData_CabinetGetString(cabinet, key), TZEncoding::kDetect);
      return value;
    case CabinetValueType::kText: {
      size_t size = 0;
      const HostBlock<char> bytes(
          HostData_GetPDFTextCopy(HostData_CabinetGetText(cabinet, key), &size));
      value.become<kTZStr>(CTZStr::FromBytes({bytes.get(), size}, TZEncoding::kDetect));
      return value;
    }
    case CabinetValueType::kPointer: {
      void* const stream = HostData_CabinetGetPointer(cabinet, key, kStreamPointer);
      if (!stream) return std::nullopt;
      return CAgg(static_cast<QSStm>(stream), 0);
    }
    case CabinetValueType::kCabinet:
      FromCabinet(value, HostData_CabinetGetCabinet(cabinet, key), state.atomKeys, state.depth + 1);
      return value;
    case CabinetValueType::kNull:
      return value;
    case CabinetValueType::kUnsigned:
      return CAgg(static_cast<int32_t>(HostData_CabinetGetUnsigned(cabinet, key, 0)));
    default:
      return std::nullopt;
  }
}

bool CabEntryToCAgg(QSCabinet cabinet, const char* key, CabinetValueType kind, void* data) {
  auto& state = *static_cast<CabToAgg*>(data);
  return state.deferred.Run([&] {
    CTZStr name;
    QSCabDecodeName(CTZStr(key, TZEncoding::kDetect), name);
    if (!name) name = CTZStr("", TZEncoding::kPdfDoc);
    CountIndex(state.next, key);
    if (std::optional<CAgg> value = EntryOf(cabinet, key, kind, state)) {
      (*state.target)[name] = std::move(*value);
    }
  });
}

void FromCabinet(CAgg& target, QSCabinet cabinet, bool atomKeys, int depth) {
  if (depth > kMaxValueDepth) RaiseHostError(kErrorNestedTooDeeply);
  CAgg result;
  if (atomKeys) {
    result.toQSAtomMap();
  } else {
    result.toMap();
  }
  if (!cabinet || HostData_CountCabinetKeys(cabinet) == 0) {
    result.toVector();
  } else {
    CabToAgg state{.target = &result, .atomKeys = atomKeys, .depth = depth};
    HostData_EnumCabinet(cabinet, CabEntryToCAgg, &state);
    state.deferred.Rethrow();
    if (state.next >= 0) result.convert(kVector);
  }
  target = std::move(result);
}

// Script objects.

struct ObjectToCab {
  QSCabinet cabinet;
  std::vector<TZObject>* path;
  Deferred deferred;
};

QSCabinet ObjectToCabinet(TZObject object, std::vector<TZObject>& path);

QSBool PropToCabEntry(TZObject, const char* name, TZVal value, void* data) {
  auto& state = *static_cast<ObjectToCab*>(data);
  return state.deferred.Run([&] {
    switch (TZValGetType(value)) {
      case TZValType::kBoolean:
        return HostData_CabinetPutBool(state.cabinet, name, TZValGetBool(value) != 0);
      case TZValType::kNumber:
        return HostData_CabinetPutDouble(state.cabinet, name, TZValGetDouble(value));
      case TZValType::kObject:
        if (TZValIsFunction(value)) return;
        return HostData_CabinetPutCabinet(
            state.cabinet, name, ObjectToCabinet(TZValGetObject(value, kTemporary), *state.path));
      case TZValType::kString:
        return HostData_CabinetPutText(state.cabinet, name, TZValGetText(value));
      default:
        return HostData_CabinetPutNull(state.cabinet, name);
    }
  });
}

QSCabinet ObjectToCabinet(TZObject object, std::vector<TZObject>& path) {
  OwnedCabinet cabinet(HostData_NewCabinet());
  if (!object) return cabinet.release();
  // An object within itself would never end; one that is merely met twice is stored twice.
  if (std::ranges::find(path, object) != path.end() || path.size() >= size_t(kMaxValueDepth)) {
    RaiseHostError(kErrorNestedTooDeeply);
  }
  path.push_back(object);
  const OnExit leave([&] { path.pop_back(); });
  const TempScope scope(TZObjectGetContext(object));
  ObjectToCab state{cabinet.get(), &path, {}};
  TZObjectEnum(object, PropToCabEntry, &state);
  state.deferred.Rethrow();
  return cabinet.release();
}

bool CabArrayKeyProc(QSCabinet, const char* key, CabinetValueType, void* data) {
  auto& next = *static_cast<int32_t*>(data);
  CountIndex(next, key);
  return next >= 0;
}

struct CabToObject {
  TZObject object;
  Deferred deferred;
};

bool CabEntryToTZProp(QSCabinet cabinet, const char* key, CabinetValueType kind, void* data) {
  auto& state = *static_cast<CabToObject*>(data);
  return state.deferred.Run([&] {
    const TZContext context = TZObjectGetContext(state.object);
    const TZVal value = TZValCreate(context, kTemporary);
    switch (kind) {
      case CabinetValueType::kBool:
        TZValSetBoolean(value, HostData_CabinetGetBool(cabinet, key, false));
        break;
      case CabinetValueType::kInteger:
        TZValSetInt32(value, HostData_CabinetGetInteger(cabinet, key, 0));
        break;
      case CabinetValueType::kAtom:
        TZValSetUtf8(value,
                     HostKernel_AtomToString(HostData_CabinetGetAtom(cabinet, key, kNullAtom)));
        break;
      case CabinetValueType::kDouble:
        TZValSetDouble(value, HostData_CabinetGetDouble(cabinet, key, 0.0));
        break;
      case CabinetValueType::kString:
        TZValSetString(value, HostData_CabinetGetString(cabinet, key));
        break;
      case CabinetValueType::kText:
        TZValSetText(value, HostData_CabinetGetText(cabinet, key));
        break;
      case CabinetValueType::kCabinet:
        TZValSetObject(value,
                       QSCab2TZObject(context, HostData_CabinetGetCabinet(cabinet, key), key));
        break;
      case CabinetValueType::kUnsigned:
        TZValSetUns32(value, HostData_CabinetGetUnsigned(cabinet, key, 0));
        break;
      default:
        TZValSetNull(value);
    }
    TZObjectSet(state.object, NewValue(context, key), value);
  });
}

}  // namespace

QSCabinet CAgg2QSCab(CAgg& value) { return ToCabinet(value); }

void QSCab2CAgg(CAgg& target, QSCabinet cabinet) { FromCabinet(target, cabinet, false, 0); }

void QSCabToCAggWithAtomMap(CAgg& target, QSCabinet cabinet) {
  FromCabinet(target, cabinet, true, 0);
}

QSCabinet QSCabFromPDColorValue(const PDColorValueRec* color) {
  CAgg value(*color);
  value.toVector();
  return CAgg2QSCab(value);
}

CTZStr QSCabEncodeName(const CTZStr& name) {
  if (!name || TZStrGetLen(name.get()) == 0) return CTZStr(kEmptyName, TZEncoding::kPdfDoc);
  CTZStr encoded("", TZEncoding::kPdfDoc);
  // Over the record's bytes, so that a 16-bit name ends in escapes of 0.
  for (int32_t i = 0; i < TZStrGetLen(name.get()); ++i) {
    const char16_t c = TZStrCharAt(name.get(), i);
    if (IsAsciiAlphanumeric(c)) {
      TZStrCatChar(encoded.get(), c);
    } else {
      char escape[8];
      miSnprintf(escape, sizeof escape, "_%04x", unsigned(c));
      TZStrCat(encoded.get(), escape);
    }
  }
  return encoded;
}

void QSCabDecodeName(const CTZStr& encoded, CTZStr& decoded) {
  const std::string_view text = TZStrView(encoded.get());
  if (text == kEmptyName) return;
  if (text.find('_') == std::string_view::npos) {
    decoded = CTZStr(encoded);
    return;
  }
  std::u16string units;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '_') {
      units += char16_t(static_cast<unsigned char>(text[i++]));
      continue;
    }
    uint32_t code = 0;
    for (size_t k = i + 1; k < i + 5; ++k) {
      const char c = k < text.size() ? text[k] : '\0';
      const int digit = (c >= '0' && c <= '9')   ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : c & 0xF;
      code = (code * 16 + uint32_t(digit)) & 0xFFFF;
    }
    // The escapes of 0 that end a 16-bit name are no part of it.
    if (code == 0) break;
    units += char16_t(code);
    i += 5;
  }
  decoded = CTZStr::FromUnits(units);
  TZStrSetEncoding(decoded.get(), TZEncoding::kDetect);
}

QSCabinet TZObject2QSCab(TZObject object) {
  std::vector<TZObject> path;
  return ObjectToCabinet(object, path);
}

bool IsCabAnArray(QSCabinet cabinet) {
  int32_t next = 0;
  HostData_EnumCabinet(cabinet, CabArrayKeyProc, &next);
  return next > 0;
}

TZObject QSCab2TZObject(TZContext context, QSCabinet cabinet, const char* className) {
  const TZObject object =
      TZObjectCreate(context, kTemporary, className ? className : "Object", nullptr);
  CabToObject state{object, {}};
  HostData_EnumCabinet(cabinet, CabEntryToTZProp, &state);
  state.deferred.Rethrow();
  if (!IsCabAnArray(cabinet)) return object;

  const size_t count = HostData_CountCabinetKeys(cabinet);
  std::vector<TZVal> elements;
  for (size_t i = 0; i < count; ++i) {
    elements.push_back(TZValCreate(context, kTemporary));
    TZObjectGet(object, NewValue(context, std::to_string(i)), elements.back());
  }
  return TZObjectCreateArrayFromTZVals(context, elements.data(), count, kTemporary);
}
