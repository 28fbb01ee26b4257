// The page transition styles of PDF, each with a handler that offers its directions as transitions
// of their own.
#include <algorithm>
#include <cstdio>
#include <span>
#include <string_view>

#include "core/atom.h"
#include "core/error.h"
#include "tezra/host/application.h"
#include "tezra/host/data.h"
#include "tezra/host/objects.h"

namespace host {
namespace {

// The styles, as a transition dictionary's "S" entry names them.
constexpr char kReplaceStyle[] = "R";
constexpr char kSplitStyle[] = "Split";
constexpr char kBlindsStyle[] = "Blinds";
constexpr char kBoxStyle[] = "Box";
constexpr char kWipeStyle[] = "Wipe";
constexpr char kDissolveStyle[] = "Dissolve";
constexpr char kGlitterStyle[] = "Glitter";
constexpr char kFlyStyle[] = "Fly";
constexpr char kPushStyle[] = "Push";
constexpr char kCoverStyle[] = "Cover";
constexpr char kUncoverStyle[] = "Uncover";
constexpr char kFadeStyle[] = "Fade";

// The entries that say which way a transition goes, and their values.
constexpr char kDimensionKey[] = "Dm";
constexpr char kMotionKey[] = "M";
constexpr char kDirectionKey[] = "Di";
constexpr char kHorizontal[] = "H";
constexpr char kVertical[] = "V";
constexpr char kInward[] = "I";
constexpr char kOutward[] = "O";

// What a dictionary without them means.
constexpr std::string_view kDefaultDimension = kHorizontal;
constexpr std::string_view kDefaultMotion = kInward;
constexpr int32_t kDefaultDirection = 0;

// Directions in degrees, counterclockwise from left to right.
constexpr int32_t kRight = 0;
constexpr int32_t kUp = 90;
constexpr int32_t kLeft = 180;
constexpr int32_t kDown = 270;
constexpr int32_t kDownRight = 315;

// A style's first item stands for the style itself; the items that have a direction name follow.
struct Item {
  const char* name;
  const char* uiName;
  const char* directionUiName = nullptr;
  const char* dimension = nullptr;
  const char* motion = nullptr;
  int32_t direction = -1;
};

struct Style {
  TransitionHandler handler;  // First, so that the record leads to its style.
  const char* type;
  std::span<const Item> items;
};

constexpr Item kReplaceItems[] = {{"Replace", "Replace"}};
constexpr Item kSplitItems[] = {
    {"Split", "Split"},
    {"SplitHorizontalIn", "Split Horizontal In", "Horizontal In", kHorizontal, kInward},
    {"SplitHorizontalOut", "Split Horizontal Out", "Horizontal Out", kHorizontal, kOutward},
    {"SplitVerticalIn", "Split Vertical In", "Vertical In", kVertical, kInward},
    {"SplitVerticalOut", "Split Vertical Out", "Vertical Out", kVertical, kOutward},
};
constexpr Item kBlindsItems[] = {
    {"Blinds", "Blinds"},
    {"BlindsHorizontal", "Blinds Horizontal", "Horizontal", kHorizontal},
    {"BlindsVertical", "Blinds Vertical", "Vertical", kVertical},
};
constexpr Item kBoxItems[] = {
    {"Box", "Box"},
    {"BoxIn", "Box In", "In", nullptr, kInward},
    {"BoxOut", "Box Out", "Out", nullptr, kOutward},
};
constexpr Item kWipeItems[] = {
    {"Wipe", "Wipe"},
    {"WipeRight", "Wipe Right", "Right", nullptr, nullptr, kRight},
    {"WipeUp", "Wipe Up", "Up", nullptr, nullptr, kUp},
    {"WipeLeft", "Wipe Left", "Left", nullptr, nullptr, kLeft},
    {"WipeDown", "Wipe Down", "Down", nullptr, nullptr, kDown},
};
constexpr Item kDissolveItems[] = {{"Dissolve", "Dissolve"}};
constexpr Item kGlitterItems[] = {
    {"Glitter", "Glitter"},
    {"GlitterRight", "Glitter Right", "Right", nullptr, nullptr, kRight},
    {"GlitterDown", "Glitter Down", "Down", nullptr, nullptr, kDown},
    {"GlitterDownRight", "Glitter Down Right", "Down Right", nullptr, nullptr, kDownRight},
};
constexpr Item kFlyItems[] = {
    {"Fly", "Fly"},
    {"FlyRight", "Fly Right", "Right", nullptr, nullptr, kRight},
    {"FlyDown", "Fly Down", "Down", nullptr, nullptr, kDown},
};
constexpr Item kPushItems[] = {
    {"Push", "Push"},
    {"PushRight", "Push Right", "Right", nullptr, nullptr, kRight},
    {"PushDown", "Push Down", "Down", nullptr, nullptr, kDown},
};
constexpr Item kCoverItems[] = {
    {"Cover", "Cover"},
    {"CoverRight", "Cover Right", "Right", nullptr, nullptr, kRight},
    {"CoverDown", "Cover Down", "Down", nullptr, nullptr, kDown},
};
constexpr Item kUncoverItems[] = {
    {"Uncover", "Uncover"},
    {"UncoverRight", "Uncover Right", "Right", nullptr, nullptr, kRight},
    {"UncoverDown", "Uncover Down", "Down", nullptr, nullptr, kDown},
};
constexpr Item kFadeItems[] = {{"Fade", "Fade"}};

const Style& StyleOf(const TransitionHandler* handler) {
  Require(handler != nullptr);
  return *reinterpret_cast<const Style*>(handler);
}

const Item* ItemAt(const TransitionHandler* handler, int32_t item) {
  const std::span<const Item> items = StyleOf(handler).items;
  return item >= 0 && item < std::ssize(items) ? &items[item] : nullptr;
}

QSAtom GetTypeName(const TransitionHandler* handler) { return AtomOf(StyleOf(handler).type); }

bool GetItemUIName(const TransitionHandler* handler, int32_t item, char* buffer, size_t size) {
  const Item* found = ItemAt(handler, item);
  if (!found) return false;
  if (buffer && size > 0) std::snprintf(buffer, size, "%s", found->uiName);
  return true;
}

void InitDict(const TransitionHandler*, CosObj transition) {
  for (const char* key : {kDimensionKey, kMotionKey, kDirectionKey}) {
    if (HostObjects_DictKnown(transition, AtomOf(key))) {
      HostObjects_DictRemove(transition, AtomOf(key));
    }
  }
}

void CompleteDict(const TransitionHandler* handler, const char* name, CosObj transition) {
  Require(name != nullptr);
  const std::span<const Item> items = StyleOf(handler).items;
  const auto found = std::ranges::find(items, std::string_view(name), &Item::name);
  if (found == items.end()) return;
  const CosDoc objects = HostObjects_GetDocument(transition);
  for (const auto& [key, value] :
       {std::pair{kDimensionKey, found->dimension}, std::pair{kMotionKey, found->motion}}) {
    if (value)
      HostObjects_DictPut(transition, AtomOf(key),
                          HostObjects_NewName(objects, false, AtomOf(value)));
  }
  if (found->direction >= 0) {
    HostObjects_DictPut(transition, AtomOf(kDirectionKey),
                        HostObjects_NewInteger(objects, false, found->direction));
  }
}

std::string_view NameAt(CosObj transition, const char* key, std::string_view fallback) {
  const CosObj value = HostObjects_DictGet(transition, AtomOf(key));
  return HostObjects_GetType(value) == CosType::kName ? TextOf(HostObjects_GetNameValue(value))
                                                      : fallback;
}

// The first direction that the dictionary's entries fit, reading absent ones as PDF does; the
// style itself when none does.
QSAtom GetNameForDict(const TransitionHandler* handler, CosObj transition) {
  const std::span<const Item> items = StyleOf(handler).items;
  const std::string_view dimension = NameAt(transition, kDimensionKey, kDefaultDimension);
  const std::string_view motion = NameAt(transition, kMotionKey, kDefaultMotion);
  const CosObj di = HostObjects_DictGet(transition, AtomOf(kDirectionKey));
  const CosType diType = HostObjects_GetType(di);
  const int32_t direction = diType == CosType::kInteger || diType == CosType::kReal
                                ? HostObjects_GetIntegerValue(di)
                                : kDefaultDirection;
  for (const Item& item : items) {
    if (!item.directionUiName) continue;
    if (item.dimension && dimension != item.dimension) continue;
    if (item.motion && motion != item.motion) continue;
    if (item.direction >= 0 && direction != item.direction) continue;
    return AtomOf(item.name);
  }
  return AtomOf(items.front().name);
}

QSAtom GetItemName(const TransitionHandler* handler, int32_t item) {
  const Item* found = ItemAt(handler, item);
  return found ? AtomOf(found->name) : kNullAtom;
}

void GetItemDirectionUIName(const TransitionHandler* handler, int32_t item, QSText text) {
  HostData_MakeTextEmpty(text);
  const Item* found = ItemAt(handler, item);
  if (found && found->directionUiName) {
    HostData_SetTextFromEncoded(text, found->directionUiName, HostEncoding::kUtf8);
  }
}

constexpr TransitionHandler kProcedures = {
    sizeof(TransitionHandler),
    GetTypeName,
    GetItemUIName,
    InitDict,
    CompleteDict,
    GetNameForDict,
    GetItemName,
    GetItemDirectionUIName,
};

const Style kStyles[] = {
    {kProcedures, kReplaceStyle, kReplaceItems}, {kProcedures, kSplitStyle, kSplitItems},
    {kProcedures, kBlindsStyle, kBlindsItems},   {kProcedures, kBoxStyle, kBoxItems},
    {kProcedures, kWipeStyle, kWipeItems},       {kProcedures, kDissolveStyle, kDissolveItems},
    {kProcedures, kGlitterStyle, kGlitterItems}, {kProcedures, kFlyStyle, kFlyItems},
    {kProcedures, kPushStyle, kPushItems},       {kProcedures, kCoverStyle, kCoverItems},
    {kProcedures, kUncoverStyle, kUncoverItems}, {kProcedures, kFadeStyle, kFadeItems},
};

}  // namespace

void HostApplication_EnumTransitionHandlers(TransitionHandlerEnumProc visit, void* clientData) {
  Require(visit != nullptr);
  for (const Style& style : kStyles) {
    if (!visit(&style.handler, clientData)) return;
  }
}

const TransitionHandler* HostApplication_GetTransHandlerByType(QSAtom type) {
  if (type == kNullAtom) return nullptr;
  const std::string_view text = TextOf(type);
  const auto found =
      std::ranges::find(kStyles, text, [](const Style& s) { return std::string_view(s.type); });
  return found == std::end(kStyles) ? nullptr : &found->handler;
}

}  // namespace host
