// Script values as tagged values and back.
#include "hostdata/value/script_values.h"

#include <cstring>
#include <vector>

#include "foundation/host_error.h"
#include "hostdata/streams/stream_objects.h"
#include "runtime/context.h"
#include "runtime/conversions.h"
#include "runtime/object.h"
#include "runtime/typed_values.h"
#include "runtime/value.h"
#include "tezra/host/kernel.h"
#include "tezra/host/objects.h"
#include "tezra/host/shell.h"
#include "tezra/unicode.h"

namespace {

using enum CAgg::CAggType;

// The objects on the way from the top of one conversion to the present one.
struct Walk {
  std::vector<TZObject> path;
  QSBool textKeys;
};

void ToAgg(CAgg& target, TZVal value, Walk& walk, QSBool textKeys);

CAgg FromUnits(const std::u16string& units) { return CAgg(CTZStr::FromUnits(units).get()); }

struct EnumState {
  CAgg* target;
  Walk* walk;
};

// Methods are no data.
QSBool PutAtomKeyProp(TZObject, const char* name, TZVal value, void* data) {
  if (TZValIsFunction(value)) return true;
  auto& state = *static_cast<EnumState*>(data);
  ToAgg((*state.target)[HostKernel_AtomFromString(name)], value, *state.walk, false);
  return true;
}

QSBool PutTextKeyProp(TZObject, const char* name, TZVal value, void* data) {
  if (TZValIsFunction(value)) return true;
  auto& state = *static_cast<EnumState*>(data);
  CTZStr key(name, TZEncoding::kDetect);
  TZStrSetEncoding(key.get(), TZEncoding::kDetect);
  ToAgg((*state.target)[key], value, *state.walk, true);
  return true;
}

bool IsFunction(TZObject object, const char* name) {
  const TZContext context = TZObjectGetContext(object);
  const TZVal member = TZValCreate(context, kTemporary);
  return TZObjectGet(object, NewValue(context, name), member) && TZValIsFunction(member);
}

bool IsStreamLike(TZObject object) {
  return std::strcmp(TZObjectGetClassName(object), "Stream") == 0 || IsFunction(object, "read") ||
         IsFunction(object, "write");
}

void ObjectToAgg(CAgg& target, TZObject object, Walk& walk, QSBool textKeys) {
  if (std::ranges::find(walk.path, object) != walk.path.end()) return target.become<kVoid>();
  if (walk.path.size() >= size_t(kMaxValueDepth)) RaiseHostError(kErrorNestedTooDeeply);
  walk.path.push_back(object);
  const OnExit leave([&] { walk.path.pop_back(); });

  const std::string_view className = TZObjectGetClassName(object);
  const TZContext context = TZObjectGetContext(object);
  if (className == "Icon" || className == "CosObj") {
    const auto* held = static_cast<const CosObj*>(TZObjectGetPrivateData(object, kCosObjKey));
    if (!held) return target.become<kVoid>();
    return target.become<kCosObj>(*held);
  }
  if (className == "CosObjShadow") {
    const auto* shadow = GetPrivate<const CCosObjShadow*>(object, kShadowKey);
    if (!shadow) return target.become<kVoid>();
    return target.become<kCCosObjShadow>(*shadow);
  }
  if (className == "String") {
    const TZVal value = TZValCreateObject(context, kTemporary, object);
    return target.become<kTZStr>(TZValGetString(value, kTemporary), TZEncoding::kLanguage);
  }
  if (className == "Date") {
    QSTimeRec time{};
    TZValGetTime(TZValCreateObject(context, kTemporary, object), &time);
    return target.become<kQSTimeRec>(time);
  }
  if (IsStreamLike(object)) {
    QSBool made = false;
    const QSStm stream = TZObjectToRdQSStm(object, &made);
    return target.become<kQSStm>(std::make_shared<CAgg::CStmHolder>(stream, made != 0));
  }
  if (TZObjectIsArrayObject(object)) {
    const uint32_t length = TZObjectGetLen(object);
    CAgg::Vector& elements = target.toVector();
    elements.resize(length);
    for (uint32_t i = 0; i < length; ++i) {
      const TZVal element = TZValCreate(context, kTemporary);
      TZObjectGet(object, NewValue(context, int32_t(i)), element);
      ToAgg(target.toVector()[i], element, walk, false);
    }
    return;
  }
  EnumState state{&target, &walk};
  if (!textKeys) {
    target.toQSAtomMap();
    TZObjectEnum(object, PutAtomKeyProp, &state);
  } else {
    target.toMap();
    TZObjectEnumWithUnicodePropertyNames(object, PutTextKeyProp, &state);
  }
}

void ToAgg(CAgg& target, TZVal value, Walk& walk, QSBool textKeys) {
  const TempScope scope(TZValGetContext(value));
  switch (TZValGetType(value)) {
    case TZValType::kBoolean:
      return target.become<kQSBool>(QSBool{TZValGetBool(value) != 0});
    case TZValType::kNumber:
      return target.become<kDouble>(TZValGetDouble(value));
    case TZValType::kObject: {
      // The target may be an entry of a container that the conversion below replaces.
      CAgg converted;
      ObjectToAgg(converted, TZValGetObject(value, kTemporary), walk, textKeys);
      target = std::move(converted);
      return;
    }
    case TZValType::kString: {
      std::u16string units;
      TZValGetUnits(value, units);
      target = FromUnits(units);
      return;
    }
    default:
      return target.become<kVoid>();
  }
}

// Names as script strings: 16-bit texts keep every character.
TZVal NameValue(TZContext context, TZConstStr key) {
  const TZVal name = TZValCreate(context, kTemporary);
  TZValSetUnits(name, TZStrUnits(key));
  return name;
}

CosObj ShadowProvider(TZObject object) {
  const auto* shadow = GetPrivate<const CCosObjShadow*>(object, kShadowKey);
  return shadow ? shadow->getCosObj() : HostObjects_NewNull();
}

QSBool ShadowFinalize(TZObject object, const char*, TZObject, TZVal) {
  delete GetPrivate<CCosObjShadow*>(object, kShadowKey);
  TZObjectSetPrivateData(object, kShadowKey, nullptr);
  return true;
}

void ShadowToTZVal(TZVal target, const CCosObjShadow& shadow) {
  const TZObject object =
      TZObjectCreate(TZValGetContext(target), kTemporary, "CosObjShadow", nullptr);
  TZObjectSetPrivateData(object, kShadowKey, new CCosObjShadow(shadow));
  TZObjectSetPrivateData(object, kShadowProviderKey,
                         reinterpret_cast<void*>(static_cast<CosObjProvider>(ShadowProvider)));
  TZObjectSetDestructProc(object, ShadowFinalize);
  TZValSetObject(target, object);
}

void ToTZObject(TZVal target, CAgg& value) {
  const TZContext context = TZValGetContext(target);
  const TempScope scope(context);
  switch (value.getType()) {
    case kMap:
    case kQSAtomMap: {
      const TZObject object = TZObjectCreate(context, kTemporary, "Aggregate", nullptr);
      const auto put = [&](const TZVal name, CAgg& entry) {
        const TZVal converted = TZValCreate(context, kTemporary);
        CAggToTZVal(converted, entry);
        TZObjectSet(object, name, converted);
      };
      if (value.getType() == kMap) {
        for (auto& [key, entry] : *value.payload<kMap>().p)
          put(NameValue(context, key.get()), entry);
      } else {
        for (auto& [atom, entry] : *value.payload<kQSAtomMap>().p) {
          put(NewValue(context, HostKernel_AtomToString(atom)), entry);
        }
      }
      return TZValSetObject(target, object);
    }
    case kQSStm: {
      // One owner closes the stream: the new object takes the duty over from the value, if it had
      // it.
      CAgg::CStmHolder& holder = *value.payload<kQSStm>();
      const bool owned = std::exchange(holder.closeFlag, false);
      return TZValSetObject(target, QSStmToTZObject(context, kTemporary, holder.stream, owned));
    }
    case kVector: {
      std::vector<TZVal> elements;
      for (CAgg& element : *value.payload<kVector>().p) {
        elements.push_back(TZValCreate(context, kTemporary));
        CAggToTZVal(elements.back(), element);
      }
      return TZValSetObject(target, TZObjectCreateArrayFromTZVals(context, elements.data(),
                                                                  elements.size(), kTemporary));
    }
    case kQVIcon: {
      // A Stream object of the picture's pixels, with its size; undefined without a picture.
      const QVIconImage image = HostShell_GetIconImage(value.payload<kQVIcon>());
      if (!image) return TZValSetUndefined(target);
      int32_t width = -1, height = -1;
      image->getSize(image, &width, &height);
      const QSStm pixels = image->openStream(image, IconPixels::kArgb);
      if (!pixels) return TZValSetUndefined(target);
      const TZObject object = QSStmToTZObject(context, kTemporary, pixels, true);
      DefineProperty(object, "width", width);
      DefineProperty(object, "height", height);
      return TZValSetObject(target, object);
    }
    default:
      return TZValSetUndefined(target);
  }
}

}  // namespace

void TZValToCAgg(CAgg& target, TZVal value, QSBool textKeys) {
  Walk walk{{}, textKeys};
  ToAgg(target, value, walk, textKeys);
}

void CAggConvertToTZValType(CAgg& value) {
  value.convert(
      {kMap, kVector, kDouble, kQSBool, kTZStr, kQSTimeRec, kCCosObjShadow, kQSStm, kQVIcon});
}

void CAggToTZVal(TZVal target, CAgg& value) {
  if (value.getType() == kVoid) return TZValSetUndefined(target);
  CAggConvertToTZValType(value);
  switch (value.getType()) {
    case kTZStr:
      return TZValSetUnits(target, TZStrUnits(value.payload<kTZStr>().get()));
    case kQSBool:
      return TZValSetBoolean(target, value.payload<kQSBool>());
    case kDouble:
      return TZValSetDouble(target, value.payload<kDouble>());
    case kQSTimeRec: {
      const QSTimeRec& time = value.payload<kQSTimeRec>();
      if (time.month < 1 || time.date < 1) return TZValSetNull(target);
      return TZValSetTime(target, &time);
    }
    case kCCosObjShadow:
      return ShadowToTZVal(target, value.payload<kCCosObjShadow>());
    case kMap:
    case kVector:
    case kQSStm:
    case kQVIcon:
      return ToTZObject(target, value);
    default:
      return TZValSetNull(target);
  }
}

void TZSetObjectProps(TZObject object, CAgg& map) {
  const TZContext context = TZObjectGetContext(object);
  const TempScope scope(context);
  for (auto& [key, entry] : map.toMap()) {
    const TZVal value = TZValCreate(context, kTemporary);
    CAggToTZVal(value, entry);
    TZObjectSet(object, NameValue(context, key.get()), value);
  }
}

void TZClearObjectProps(TZObject object) {
  const TZContext context = TZObjectGetContext(object);
  const TempScope scope(context);
  CAgg names;
  TZValToCAgg(names, TZValCreateObject(context, kTemporary, object), false);
  for (const auto& [key, entry] : names.toMap()) {
    const std::string name = ToUtf8(TZStrUnits(key.get()));
    TZObjectDeleteProp(object, name.c_str());
  }
}
