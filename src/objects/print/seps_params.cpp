// The properties of "printSepsParams" objects, read from and written to the host's separations
// record. Unlike print parameters, they are read as they are, without checks of type or range; the
// emit flags alone are read as print parameters read them.
#include "objects/print/seps_params.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "objects/print/constant_tables.h"
#include "objects/print/print_fields.h"
#include "objects/print/print_params.h"
#include "runtime/event.h"
#include "tezra/host/kernel.h"
#include "tezra/host/shell.h"
#include "tezra/host/utility.h"

namespace {

using Record = QVDocPrintSepsParams;

constexpr const char* kProcessColorants[] = {"Cyan", "Magenta", "Yellow", "Black"};
constexpr uint8_t kConvertPlate = 2;

struct SepsImport {
  SepsRequest& request;
  Record& record() { return *request.get(); }
};

using SepsRow = Row<Record, SepsImport>;

template <class F>
constexpr SepsRow Direct(const char* name) {
  return {name, WriteField<F, Record>, ReadDirect<F, SepsImport>};
}

template <auto kMember>
using Raster = SubField<&Record::raster, kMember>;
template <auto kMember>
using Color = SubField<&Record::color, kMember>;
template <auto kMember>
using Spec = SubField<&Record::spec, kMember>;

std::string PlateName(uint32_t index, const char* what) {
  return "kPlate" + std::to_string(index) + what;
}

template <auto kValue>
void WriteConstant(TZObject object, const char* name, const Record&) {
  WriteNumber(object, name, kValue);
}

void WriteFirstPage(TZObject object, const char* name, const Record& record) {
  WriteNumber(object, name, std::max(record.firstPage, 0));
}

// A range that ends before it starts has no first page.
void ReadPages(const PropertyReader& from, const char* name, SepsImport& to) {
  Record& record = to.record();
  record.firstPage = ValueAs<int32_t>(from[name]);
  record.lastPage = ValueAs<int32_t>(from["lastPage"]);
  if (record.lastPage < record.firstPage) record.firstPage = -1;
}

void WriteProfile(TZObject object, const char* name, const Record& record) {
  const char* profile = record.spec->colorProfile;
  DefineProperty(object, name, std::string(profile, strnlen(profile, kProfileNameSize)));
}

void ReadProfile(const PropertyReader& from, const char* name, SepsImport& to) {
  char(&profile)[kProfileNameSize] = to.record().spec->colorProfile;
  const std::string bytes = ValueAs<std::string>(from[name]);
  std::fill(std::begin(profile), std::end(profile), '\0');
  std::copy_n(bytes.begin(), std::min(bytes.size(), kProfileNameSize - 1), profile);
}

// The raster level also goes into the separation record, unsigned.
void ReadTransparency(const PropertyReader& from, const char* name, SepsImport& to) {
  const TZVal value = from[name];
  to.record().spec->transparencyLevel = ValueAs<uint32_t>(value);
  to.record().raster->transparencyLevel = ValueAs<int32_t>(value);
}

void WriteConstants(TZObject object, const char* name, const Record&) {
  static constexpr const ConstantTable* kTables[] = {
      &kFlagValues,   &kRasterFlagValues, &kInteractionLevel, &kPrintContents,
      &kFontPolicies, &kSubsets,          &kOutputTypes,      &kPlateEmit,
      &kHandling,     &kTileMarks,        &kColorOverrides,   &kUsages};
  DefineProperty(object, name, NewConstants(TZObjectGetContext(object), kTables),
                 TZAttributes::kReadOnly);
}

void ReadPsLevel(const PropertyReader& from, const char* name, SepsImport& to) {
  to.record().spec->psLevel = ValueAs<uint32_t>(from[name]);
}

void ReadOutputType(const PropertyReader& from, const char* name, SepsImport& to) {
  to.record().encapsulated = ValueAs<int32_t>(from[name]) != 0;
}

void ReadFarEastFonts(const PropertyReader& from, const char* name, SepsImport& to) {
  to.record().spec->noFarEastFontDownload = !ValueAs<bool>(from[name]);
}

void WritePlates(TZObject object, const char*, const Record& record) {
  const QVSeparationSpec& spec = *record.spec;
  for (uint32_t index = 0; index < spec.plateCount; ++index) {
    const QVSeparationPlate& plate = *spec.plates[index];
    WriteNumber(object, PlateName(index, "Colorant").c_str(), static_cast<int32_t>(plate.colorant));
    WriteNumber(object, PlateName(index, "Frequency").c_str(), plate.frequency);
    WriteNumber(object, PlateName(index, "Angle").c_str(), plate.angle);
    WriteNumber(object, PlateName(index, "WhatToDo").c_str(), plate.whatToDo);
  }
}

bool IsProcessColorant(QSAtom colorant) {
  return std::ranges::any_of(kProcessColorants, [colorant](const char* name) {
    return HostKernel_AtomFromString(name) == colorant;
  });
}

// A colorant is a number that scripts were given, so it must be an atom that exists.
QSAtom ColorantOf(const PropertyReader& from, uint32_t index) {
  const int32_t number = ValueAs<int32_t>(from[PlateName(index, "Colorant").c_str()]);
  const auto atom = static_cast<QSAtom>(static_cast<uint16_t>(number));
  QSAtom known = kNullAtom;
  const bool exists = number >= 0 && number < UINT16_MAX &&
                      HostKernel_AtomExistsForString(HostKernel_AtomToString(atom), &known) &&
                      known == atom;
  if (!exists) throw ScriptError::Raise(kErrorGeneral);
  return atom;
}

void ReadPlates(const PropertyReader& from, const char*, SepsImport& to) {
  QVSeparationSpec& spec = *to.record().spec;
  for (uint32_t index = 0; index < spec.plateCount; ++index) {
    QVSeparationPlate& plate = *spec.plates[index];
    plate.colorant = ColorantOf(from, index);
    plate.frequency =
        static_cast<float>(ValueAs<double>(from[PlateName(index, "Frequency").c_str()]));
    plate.angle = static_cast<float>(ValueAs<double>(from[PlateName(index, "Angle").c_str()]));
    plate.whatToDo =
        static_cast<uint8_t>(ValueAs<int32_t>(from[PlateName(index, "WhatToDo").c_str()]));
  }
  if (!ValueAs<bool>(from["ConvertSpotsToProcess"])) return;
  for (uint32_t index = 0; index < spec.plateCount; ++index) {
    QVSeparationPlate& plate = *spec.plates[index];
    if (!IsProcessColorant(plate.colorant)) plate.whatToDo = kConvertPlate;
  }
}

// Unlike that of print parameters, a relative name is not taken in the document's folder.
void ReadFileName(const PropertyReader& from, const char* name, SepsImport& to) {
  const TZVal value = from[name];
  if (TZValGetType(value) != TZValType::kString) return;
  const std::u16string text = ValueAs<std::u16string>(value);
  if (text.empty()) return;
  CQSPathName path(CQSText(text).get(), /*deviceIndependent=*/true);
  const bool acceptable =
      path && IsPrintFileAcceptable(path) &&
      TZIsOperationAllowed(TZObjectGetContext(from.object()), kBatchConsoleOrInit);
  if (!acceptable) throw ScriptError::Raise(kErrorGeneral);
  to.record().fileSysName = HostShell_GetFileSysName(path.fileSys());
  to.record().outputPath = path.get();
  to.request.SetOutput(std::move(path));
}

// In the order in which scripts see the properties.
constexpr SepsRow kRows[] = {
    {"printContent", WritePrintContent<Record>},
    {"flags", WriteField<Field<&Record::emitFlags>, Record>,
     ReadEmitFlags<FontBitsOfFlags::kKept, SepsImport>},
    {"fontPolicy", WriteFontPolicy<Record>},
    {"firstPage", WriteFirstPage, ReadPages},
    {"lastPage", WriteField<Field<&Record::lastPage>, Record>},
    {"colorProfile", WriteProfile, ReadProfile},
    Direct<Field<&Record::pageHandling>>("pageHandling"),
    {"transparencyLevel", WriteField<Raster<&QVPrintRasterParams::transparencyLevel>, Record>,
     ReadTransparency},
    Direct<Raster<&QVPrintRasterParams::bitmapResolution>>("bitmapDPI"),
    Direct<Raster<&QVPrintRasterParams::gradientResolution>>("gradientDPI"),
    Direct<Raster<&QVPrintRasterParams::flags>>("rasterFlags"),
    Direct<Color<&QVPrintColorParams::colorOverride>>("colorOverride"),
    Direct<Color<&QVPrintColorParams::usePrinterCRD>>("usePrinterCRD"),
    Direct<Color<&QVPrintColorParams::useT1Conversion>>("useT1Conversion"),
    {"constants", WriteConstants},
    {"numPlates", WriteField<Spec<&QVSeparationSpec::plateCount>, Record>},
    {"ConvertSpotsToProcess", WriteConstant<false>},
    {"psLevel", WriteConstant<3>, ReadPsLevel},
    {"outputType", WriteConstant<0>, ReadOutputType},
    {"InRIP", WriteConstant<false>, ReadDirect<Field<&Record::inRip>, SepsImport>},
    {"kPlate", WritePlates, ReadPlates},
    {"irTrapping", nullptr, ReadDirect<Spec<&QVSeparationSpec::inRipTrapping>, SepsImport>},
    {"downloadFarEastFonts", nullptr, ReadFarEastFonts},
    {"fileName", nullptr, ReadFileName},
};

}  // namespace

SepsRequest::SepsRequest() : parts_(std::make_unique<Parts>()) {
  parts_->params = {.raster = &parts_->raster, .color = &parts_->color, .spec = &parts_->spec};
}

SepsRequest::SepsRequest(SepsRequest&&) noexcept = default;

SepsRequest::~SepsRequest() { FreeHostPlates(); }

void SepsRequest::FreeHostPlates() {
  if (!parts_ || !std::exchange(platesAreTheHosts_, false)) return;
  QVSeparationSpec& spec = parts_->spec;
  for (uint32_t index = 0; index < spec.plateCount; ++index) HostUtility_Free(spec.plates[index]);
  HostUtility_Free(spec.plates);
  spec.plates = nullptr;
  spec.plateCount = 0;
}

void SepsRequest::MakePlates(uint32_t count) {
  FreeHostPlates();
  plates_.assign(count, {});
  platePointers_.clear();
  for (QVSeparationPlate& plate : plates_) platePointers_.push_back(&plate);
  parts_->spec.plates = platePointers_.data();
  parts_->spec.plateCount = count;
}

bool SepsRequest::FillWithDefaults(PDDoc doc) {
  FreeHostPlates();
  const bool filled = HostShell_GetDefaultPrintSepsParams(doc, get());
  platesAreTheHosts_ = parts_->spec.plates != nullptr;
  return filled;
}

TZObject CreatePrintParams(TZContext context, const QVDocPrintSepsParams& record) {
  const TZObject object = NewObject(context, "printSepsParams");
  for (const SepsRow& row : kRows) {
    if (row.write) row.write(object, row.name, record);
  }
  return object;
}

SepsRequest CreateQVDocSepsParamsFromPP(TZObject params) {
  const PropertyReader from(params);
  const uint32_t count = static_cast<uint32_t>(ValueAs<int32_t>(from["numPlates"]));
  if (count > kMaxSeparationPlates) throw ScriptError::Raise(kErrorGeneral);

  SepsRequest request;
  request.MakePlates(count);
  SepsImport import{request};
  for (const SepsRow& row : kRows) {
    if (row.read) row.read(from, row.name, import);
  }
  return request;
}
