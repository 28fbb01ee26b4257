// The properties of colour conversion rules, and their conversion into the host's records.
#include "objects/color/color_convert_action.h"

#include "foundation/extension.h"
#include "objects/print/constant_tables.h"
#include "tezra/host/chroma.h"
#include "tezra/host/kernel.h"

namespace {

constexpr uint32_t kHostChromaVersion = 0x80000;

constexpr ConstantRow kObjectFlagRows[] = {
    {"ObjImage", 0x1},           {"ObjJPEG", 0x2},
    {"ObjJPEG2000", 0x4},        {"ObjLossy", 0x8},
    {"ObjLossless", 0x10},       {"ObjText", 0x20},
    {"ObjLineArt", 0x40},        {"ObjShade", 0x80},
    {"ObjTransparent", 0x100},   {"ObjOverprinting", 0x200},
    {"ObjOverprintMode", 0x400},
};
constexpr ConstantRow kSpaceFlagRows[] = {
    {"DeviceSpace", 0x1},   {"CalibratedSpace", 0x2}, {"AlternateSpace", 0x8},
    {"BaseSpace", 0x10},    {"IndexedSpace", 0x20},   {"SeparationSpace", 0x40},
    {"DeviceNSpace", 0x80}, {"NChannelSpace", 0x100}, {"RGBSpace", 0x200},
    {"CMYKSpace", 0x400},   {"GraySpace", 0x800},     {"LabSpace", 0x1000},
};
constexpr ConstantRow kActionRows[] = {
    {"Preserve", 0}, {"Convert", 1}, {"Decalibrate", 2}, {"DownConvert", 3}};
constexpr ConstantRow kIntentRows[] = {{"Perceptual", 0},
                                       {"RelativeColorimetric", 1},
                                       {"AbsoluteColorimetric", 2},
                                       {"Saturation", 3},
                                       {"Any", -1},
                                       {"Document", -1}};

constinit const ConstantTable kObjectFlags{"objectFlags", kObjectFlagRows, TZAttributes::kReadOnly};
constinit const ConstantTable kSpaceFlags{"spaceFlags", kSpaceFlagRows, TZAttributes::kReadOnly};
constinit const ConstantTable kActions{"actions", kActionRows, TZAttributes::kReadOnly};
constinit const ConstantTable kRenderingIntents{"renderingIntents", kIntentRows};

// A rule that matches everything and keeps it as it is.
struct InitialValue {
  const char* name;
  std::variant<double, bool, const char*> value;
};
const InitialValue kInitialValues[] = {
    {"matchAttributesAll", 0.0},
    {"matchAttributesAny", -1.0},
    {"matchSpaceTypeAll", 0.0},
    {"matchSpaceTypeAny", -1.0},
    {"matchIntent", -1.0},
    {"action", 0.0},
    {"convertIntent", -1.0},
    {"convertProfile", ""},
    {"embed", true},
    {"preserveBlack", false},
    {"useBlackPointCompensation", false},
    {"colorantName", ""},
    {"alias", ""},
    {"isProcessColor", false},
};

QSAtom InkAtom(const std::string& name) {
  return name.empty() ? kNullAtom : HostKernel_AtomFromString(name.c_str());
}

PDColorProfile ProfileNamed(const std::string& name) {
  PDColorProfileRef reference = nullptr;
  if (!HostChroma_OpenProfileByName(name.c_str(), &reference)) return nullptr;
  PDColorProfile profile = nullptr;
  if (!HostChroma_GetProfile(reference, &profile)) profile = nullptr;
  HostChroma_CloseProfileRef(reference);
  return profile;
}

void ColorConvertActionToRec(TZVal element, PDColorConvertAction& record) {
  const TZObject action = ValueAs<TZObject>(element);
  if (!action) throw ScriptError::Type();
  const auto number = [action](const char* name) { return GetProperty(action, name); };
  record.matchAttributesAll = ValueAs<uint32_t>(number("matchAttributesAll"));
  record.matchAttributesAny = ValueAs<uint32_t>(number("matchAttributesAny"));
  record.matchSpaceTypeAll = ValueAs<uint32_t>(number("matchSpaceTypeAll"));
  record.matchSpaceTypeAny = ValueAs<uint32_t>(number("matchSpaceTypeAny"));
  record.matchIntent = ValueAs<int32_t>(number("matchIntent"));
  record.action = ValueAs<int32_t>(number("action"));
  record.convertIntent = ValueAs<int32_t>(number("convertIntent"));
  record.convertProfile = ProfileNamed(GetProperty<std::string>(action, "convertProfile"));
  record.embed = GetProperty<bool>(action, "embed");
  record.preserveBlack = GetProperty<bool>(action, "preserveBlack");
  record.useBlackPointCompensation = GetProperty<bool>(action, "useBlackPointCompensation");
  record.colorantName = InkAtom(GetProperty<std::string>(action, "colorantName"));
  record.alias = InkAtom(GetProperty<std::string>(action, "alias"));
  record.isProcessColor = GetProperty<bool>(action, "isProcessColor");
}

// Each element is read once, and the length too, so that a script cannot make the list grow.
void ReadRules(TZVal list, std::vector<PDColorConvertAction>& records) {
  const TZObject array = ValueAs<TZObject>(list);
  if (!array || !TZObjectIsArrayObject(array)) return;
  const uint32_t length = GetProperty<uint32_t>(array, "length");
  for (uint32_t index = 0; index < length; ++index) {
    const TZVal element = GetProperty(array, index);
    // The record joins the list first, so that its profile is released however the rest goes.
    ColorConvertActionToRec(element, records.emplace_back());
  }
}

}  // namespace

ColorConvertRequest::~ColorConvertRequest() {
  for (const auto* rules : {&actions_, &inkActions_}) {
    for (const PDColorConvertAction& rule : *rules) {
      if (rule.convertProfile) HostChroma_ReleaseProfile(rule.convertProfile);
    }
  }
}

const PDColorConvertParams* ColorConvertRequest::get() {
  params_ = {static_cast<int32_t>(actions_.size()), actions_.data(),
             static_cast<int32_t>(inkActions_.size()), inkActions_.data()};
  return &params_;
}

bool HasHostChroma() { return EnsureTable(gHostChromaHFT, "HostChroma", kHostChromaVersion); }

TZObject CreateColorConvertAction(TZContext context) {
  const TZObject action = NewObject(context, "colorConvertAction");
  for (const auto& [name, value] : kInitialValues) {
    std::visit([&](const auto& initial) { DefineProperty(action, name, initial); }, value);
  }
  static constexpr const ConstantTable* kTables[] = {&kObjectFlags, &kSpaceFlags, &kActions,
                                                     &kRenderingIntents};
  DefineProperty(action, "constants", NewConstants(context, kTables, TZAttributes::kReadOnly),
                 TZAttributes::kReadOnly);
  return action;
}

ColorConvertRequest CreatePDColorConvertParams(TZVal actions, TZVal inkActions) {
  ColorConvertRequest request;
  ReadRules(actions, request.actions_);
  ReadRules(inkActions, request.inkActions_);
  return request;
}
