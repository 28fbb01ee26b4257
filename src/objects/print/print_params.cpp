// The properties of "printParams" objects, read from and written to the host's print record.
#include "objects/print/print_params.h"

#include <algorithm>
#include <cstring>

#include "objects/print/constant_tables.h"
#include "objects/print/print_fields.h"
#include "plugin/security/path_safety.h"
#include "runtime/event.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/host/shell.h"
#include "tezra/host/utility.h"

namespace {

using Record = QVDocPrintParams;

// What a reading keeps besides the record.
struct PrintImport {
  PrintRequest& request;
  QVDoc view;
  bool hasFileName = false;

  Record& record() { return *request.get(); }
};

using PrintRow = Row<Record, PrintImport>;

template <class F, int32_t kLow, int32_t kHigh, int32_t kDefault>
void ReadRanged(const PropertyReader& from, const char* name, PrintImport& to) {
  auto& field = F::Of(to.record());
  field = static_cast<std::remove_cvref_t<decltype(field)>>(
      from.NumberIn(name, kLow, kHigh).value_or(kDefault));
}

template <class F>
void ReadBooleanLike(const PropertyReader& from, const char* name, PrintImport& to) {
  F::Of(to.record()) = from.BooleanLike(name);
}

template <class F, int32_t kDefault>
void ReadInteger(const PropertyReader& from, const char* name, PrintImport& to) {
  const TZVal value = from[name];
  F::Of(to.record()) = from.IsNumber(value) ? ValueAs<int32_t>(value) : kDefault;
}

template <class F>
void ReadUnsigned(const PropertyReader& from, const char* name, PrintImport& to) {
  const TZVal value = from[name];
  F::Of(to.record()) = from.IsNumber(value) ? ValueAs<uint32_t>(value) : 0;
}

template <class F, int32_t kLow, int32_t kHigh, int32_t kDefault>
constexpr PrintRow Ranged(const char* name) {
  return {name, WriteField<F, Record>, ReadRanged<F, kLow, kHigh, kDefault>};
}
template <class F>
constexpr PrintRow Flag(const char* name) {
  return {name, WriteField<F, Record>, ReadBooleanLike<F>};
}
template <class F, int32_t kDefault>
constexpr PrintRow Integer(const char* name) {
  return {name, WriteField<F, Record>, ReadInteger<F, kDefault>};
}
template <class F>
constexpr PrintRow Unsigned(const char* name) {
  return {name, WriteField<F, Record>, ReadUnsigned<F>};
}

template <auto kMember>
using Tile = SubField<&Record::tile, kMember>;
template <auto kMember>
using NUp = SubField<&Record::nUp, kMember>;
template <auto kMember>
using Raster = SubField<&Record::raster, kMember>;
template <auto kMember>
using Color = SubField<&Record::color, kMember>;

// The file system of a path in the record, by its name.
QSFileSys FileSystemNamed(QSAtom name) {
  return name == kNullAtom ? HostUtility_GetDefaultFileSystem() : HostUtility_FindFileSystem(name);
}

// "interactive"

void WriteInteraction(TZObject object, const char* name, const Record& record) {
  const int32_t level = record.interactive ? 0 : record.automatic ? 1 : 2;
  WriteNumber(object, name, level);
}

void ReadInteraction(const PropertyReader& from, const char* name, PrintImport& to) {
  const TZVal value = from[name];
  to.record().automatic = ValueAs<int32_t>(value) == 1;
  to.record().interactive = !from.IsNumber(value) || ValueAs<int32_t>(value) == 0;
}

// "fileName"

void WriteFileName(TZObject object, const char* name, const Record& record) {
  if (!record.emitToFile) return DefineProperty(object, name, "");
  const CQSPathName path(record.outputPath, FileSystemNamed(record.fileSysName));
  const CQSText text = path.getNewQSText(CQSPathName::kDeviceIndependent);
  if (!text.isEmpty()) DefineProperty(object, name, text);
}

// The folder of the document's file, as device-independent text without a final "/".
CQSText DocumentFolderText(QVDoc view) {
  const PDDoc doc = view ? HostApplication_DocGetPDDoc(view) : nullptr;
  const QSFile file = doc ? HostDocument_GetFile(doc) : nullptr;
  if (!file) return {};
  const CQSPathName path =
      CQSPathName::Adopt(HostUtility_AcquireFilePath(file), HostUtility_GetFileFileSystem(file));
  std::u16string folder = path.getParent().getNewQSText(CQSPathName::kDeviceIndependent).Units();
  while (folder.ends_with(u'/')) folder.pop_back();
  return folder.empty() ? CQSText() : CQSText(folder);
}

void ReadFileName(const PropertyReader& from, const char* name, PrintImport& to) {
  const TZVal value = from[name];
  if (TZValGetType(value) != TZValType::kString) return;
  const std::u16string text = ValueAs<std::u16string>(value);
  if (text.empty()) return;
  to.hasFileName = true;
  Record& record = to.record();
  record.interactive = false;

  CQSPathName path;
  if (text.front() == u'/') {
    path.set(CQSText(text).get(), /*deviceIndependent=*/true);
  } else if (const CQSText folder = DocumentFolderText(to.view); !folder.isEmpty()) {
    path.set(CQSText(folder.Units() + u"/" + text).get(), /*deviceIndependent=*/true);
  }
  record.emitToFile = true;
  if (!path || !IsPrintFileAcceptable(path)) throw ScriptError(TZErrorType::kInvalidArgs);
  record.fileSysName = HostShell_GetFileSysName(path.fileSys());
  record.outputPath = path.get();
  to.request.SetOutput(std::move(path));
}

// "downloadFarEastFonts"

void WriteFarEastFonts(TZObject object, const char* name, const Record& record) {
  WriteNumber(object, name, !record.noFarEastFontDownload);
}

void ReadFarEastFonts(const PropertyReader& from, const char* name, PrintImport& to) {
  const TZVal value = from[name];
  bool noDownload = false;
  if (TZValGetType(value) == TZValType::kBoolean) noDownload = !ValueAs<bool>(value);
  if (from.IsNumber(value)) noDownload = ValueAs<int32_t>(value) == 0;
  to.record().noFarEastFontDownload = noDownload;
}

// "firstPage" and "lastPage", which count only together.

void WriteFirstPage(TZObject object, const char* name, const Record& record) {
  WriteNumber(object, name, std::max(record.firstPage, 0));
}

void ReadPages(const PropertyReader& from, const char* name, PrintImport& to) {
  const TZVal first = from[name];
  const TZVal last = from["lastPage"];
  Record& record = to.record();
  record.firstPage = 0;
  record.lastPage = kThroughLastPage;
  if (!from.IsNumber(first) || !from.IsNumber(last)) return;
  record.firstPage = std::max(ValueAs<int32_t>(first), 0);
  record.lastPage = ValueAs<int32_t>(last);
}

// "pageSubset"

void ReadSubset(const PropertyReader& from, const char* name, PrintImport& to) {
  const auto subset = from.NumberIn(name, -5, -3);
  to.record().pageSubset = subset.value_or(-3);
}

// "colorProfile"

void WriteProfile(TZObject object, const char* name, const Record& record) {
  const char* profile = record.colorProfile;
  DefineProperty(object, name, std::string(profile, strnlen(profile, kProfileNameSize)));
}

void ReadProfile(const PropertyReader& from, const char* name, PrintImport& to) {
  char(&profile)[kProfileNameSize] = to.record().colorProfile;
  std::fill(std::begin(profile), std::end(profile), '\0');
  const TZVal value = from[name];
  if (TZValGetType(value) != TZValType::kString) return;
  const std::string bytes = ValueAs<std::string>(value);
  std::copy_n(bytes.begin(), std::min(bytes.size(), kProfileNameSize - 1), profile);
}

// "selectedArea"

void WriteArea(TZObject object, const char* name, const Record& record) {
  float corners[4] = {};
  if (const QSFixedRect* area = record.selectedArea) {
    const QSFixed fixed[] = {area->left, area->top, area->right, area->bottom};
    std::ranges::transform(fixed, corners, FixedToFloat);
  }
  DefineProperty(object, name, NewArray(TZObjectGetContext(object), corners));
}

// An area whose top lies above its bottom.
void ReadArea(const PropertyReader& from, const char* name, PrintImport& to) {
  const TZObject array = ValueAs<TZObject>(from[name]);
  if (!array || !TZObjectIsArrayObject(array)) return;
  if (GetProperty<uint32_t>(array, "length") < 4) return;
  double corners[4];
  for (uint32_t index = 0; index < 4; ++index) {
    const TZVal corner = GetProperty(array, index);
    if (!from.IsNumber(corner)) return;
    corners[index] = ValueAs<double>(corner);
  }
  if (!(corners[0] < corners[2] && corners[1] > corners[3])) return;
  QVDocPrintBlock& block = to.request.block();
  block.selectedArea = {DoubleToFixed(corners[0]), DoubleToFixed(corners[1]),
                        DoubleToFixed(corners[2]), DoubleToFixed(corners[3])};
  block.AttachSelectedArea();
}

// "tileScale"

void ReadTileScale(const PropertyReader& from, const char* name, PrintImport& to) {
  const TZVal value = from[name];
  QSFixed scale = kFixedOne;
  if (from.IsNumber(value)) {
    const double number = ValueAs<double>(value);
    if (number >= 0.01 && number <= 99.99) scale = DoubleToFixed(number);
  }
  to.record().tile->scale = scale;
}

// "booklet", whose absence sets no defaults at all.

void WriteBooklet(TZObject object, const char* name, const Record& record) {
  const QVPrintNUpParams& nUp = *record.nUp;
  const TZObject booklet = NewObject(TZObjectGetContext(object), "booklet");
  WriteNumber(booklet, "binding", nUp.bookletBinding);
  WriteNumber(booklet, "duplexMode", nUp.bookletDuplexMode);
  WriteNumber(booklet, "subsetFrom", nUp.bookletSubsetStart);
  WriteNumber(booklet, "subsetTo", nUp.bookletSubsetEnd);
  DefineProperty(object, name, booklet);
}

void ReadBooklet(const PropertyReader& from, const char* name, PrintImport& to) {
  QVPrintNUpParams& nUp = *to.record().nUp;
  nUp.bookletBinding = nUp.bookletDuplexMode = 0;
  nUp.bookletSubsetStart = nUp.bookletSubsetEnd = 0;
  const TZVal value = from[name];
  if (TZValGetType(value) != TZValType::kObject) return;
  const PropertyReader booklet(ValueAs<TZObject>(value));
  nUp.bookletBinding = static_cast<int16_t>(booklet.NumberIn("binding", 0, 3).value_or(0));
  nUp.bookletDuplexMode = static_cast<int16_t>(booklet.NumberIn("duplexMode", 0, 2).value_or(1));
  nUp.bookletSubsetStart = booklet.NumberIn("subsetFrom", INT32_MIN, INT32_MAX).value_or(0);
  nUp.bookletSubsetEnd = booklet.NumberIn("subsetTo", INT32_MIN, INT32_MAX).value_or(-1);
}

// "constants"

void WriteConstants(TZObject object, const char* name, const Record&) {
  static constexpr const ConstantTable* kTables[] = {
      &kFlagValues, &kRasterFlagValues, &kInteractionLevel, &kPrintContents,      &kFontPolicies,
      &kSubsets,    &kOutputTypes,      &kHandling,         &kTileMarks,          &kColorOverrides,
      &kUsages,     &kNUpPageOrders,    &kBookletBindings,  &kBookletDuplexModes, &kDuplexTypes};
  DefineProperty(object, name, NewConstants(TZObjectGetContext(object), kTables),
                 TZAttributes::kReadOnly);
}

// "printerName", which takes the place of a file; printing into one without it needs the user.
void ReadPrinter(const PropertyReader& from, const char* name, PrintImport& to) {
  Record& record = to.record();
  QVDocPrintBlock& block = to.request.block();
  if (!record.emitToFile) {
    block.AttachPrinter();
    record.printerSelected = !record.interactive;
  }
  const TZVal value = from[name];
  const std::string printer =
      TZValGetType(value) == TZValType::kString ? ValueAs<std::string>(value) : "";
  if (!printer.empty()) {
    block.AttachPrinter();
    record.printerSelected = !record.interactive;
    record.emitToFile = false;
    std::ranges::fill(block.printer.name, '\0');
    std::copy_n(printer.begin(), std::min(printer.size(), kPrinterNameSize), block.printer.name);
  } else if (to.hasFileName) {
    record.printerSelected = false;
    if (!TZIsOperationAllowed(TZObjectGetContext(from.object()), kBatchConsoleOrInit)) {
      throw ScriptError::NotAllowed();
    }
  }
}

// In the order in which scripts see the properties, and in which they are read.
constexpr PrintRow kRows[] = {
    {"interactive", WriteInteraction, ReadInteraction},
    Ranged<Field<&Record::psLevel>, 1, 3, 3>("psLevel"),
    {"fileName", WriteFileName, ReadFileName},
    {"printContent", WritePrintContent<Record>},
    {"flags", WriteField<Field<&Record::emitFlags>, Record>,
     ReadEmitFlags<FontBitsOfFlags::kReplaced, PrintImport>},
    {"fontPolicy", WriteFontPolicy<Record>},
    {"outputType", nullptr, ReadRanged<Field<&Record::outputType>, 0, 3, 0>},
    Flag<Field<&Record::printAsImage>>("printAsImage"),
    {"downloadFarEastFonts", WriteFarEastFonts, ReadFarEastFonts},
    {"firstPage", WriteFirstPage, ReadPages},
    {"lastPage", WriteField<Field<&Record::lastPage>, Record>},
    Flag<Field<&Record::reversePages>>("reversePages"),
    {"pageSubset", WriteField<Field<&Record::pageSubset>, Record>, ReadSubset},
    {"colorProfile", WriteProfile, ReadProfile},
    Ranged<Field<&Record::pageHandling>, 0, 7, 1>("pageHandling"),
    {"selectedArea", WriteArea, ReadArea},
    Ranged<Tile<&QVPrintTileParams::overlap>, 0, 144, 0>("tileOverlap"),
    {"tileScale", WriteFixed<Tile<&QVPrintTileParams::scale>, Record>, ReadTileScale},
    Flag<Tile<&QVPrintTileParams::label>>("tileLabel"),
    Ranged<Tile<&QVPrintTileParams::marks>, 0, 2, 0>("tileMark"),
    Ranged<NUp<&QVPrintNUpParams::pagesHorizontally>, 2, 99, 1>("nUpNumPagesH"),
    Ranged<NUp<&QVPrintNUpParams::pagesVertically>, 2, 99, 1>("nUpNumPagesV"),
    Ranged<NUp<&QVPrintNUpParams::pageOrder>, 0, 3, 0>("nUpPageOrder"),
    Flag<NUp<&QVPrintNUpParams::pageBorder>>("nUpPageBorder"),
    Flag<NUp<&QVPrintNUpParams::autoRotate>>("nUpAutoRotate"),
    {"booklet", WriteBooklet, ReadBooklet},
    Ranged<Raster<&QVPrintRasterParams::transparencyLevel>, 0, 100, 100>("transparencyLevel"),
    Ranged<Raster<&QVPrintRasterParams::bitmapResolution>, 1, 9600, 1200>("bitmapDPI"),
    Ranged<Raster<&QVPrintRasterParams::gradientResolution>, 1, 9600, 300>("gradientDPI"),
    Unsigned<Raster<&QVPrintRasterParams::flags>>("rasterFlags"),
    Ranged<Color<&QVPrintColorParams::colorOverride>, 0, 2, 0>("colorOverride"),
    Ranged<Color<&QVPrintColorParams::usePrinterCRD>, 0, 2, 0>("usePrinterCRD"),
    Ranged<Color<&QVPrintColorParams::useT1Conversion>, 0, 2, 0>("useT1Conversion"),
    {"constants", WriteConstants},
    {"printerName", nullptr, ReadPrinter},
    Integer<Field<&Record::copies>, 1>("NumCopies"),
    Ranged<Field<&Record::duplexType>, 0, 3, 0>("DuplexType"),
};

}  // namespace

void PrintRequest::SetOutput(CQSPathName path) { output_ = std::move(path); }

bool IsPrintFileAcceptable(const CQSPathName& path) {
  QSFileSysItemProps item;
  if (path.getProps(&item) && item.exists) return false;
  return TZIsPathNameSafe(path.fileSys(), path.get(), "ps") ||
         TZIsPathNameSafe(path.fileSys(), path.get(), "prn");
}

TZObject CreatePrintParams(TZContext context, const QVDocPrintParams& record) {
  const TZObject object = NewObject(context, "printParams");
  for (const PrintRow& row : kRows) {
    if (row.write) row.write(object, row.name, record);
  }
  return object;
}

PrintRequest CreateQVDocPrintParamsFromPP(TZObject params, QVDoc view) {
  PrintRequest request;
  PrintImport import{request, view};
  const PropertyReader from(params);
  for (const PrintRow& row : kRows) {
    if (row.read) row.read(from, row.name, import);
  }
  return request;
}
