// The records of print requests, of separations and of colour conversions.
//
// A print record points at its sub-records; whoever makes the record owns them. The host fills a
// caller's record with a document's defaults through the sub-records that the caller attached.
#pragma once

#include "tezra/errors.h"
#include "tezra/types.h"

// A document that does not allow printing, at any resolution.
inline constexpr QSErrorCode kErrorPrintingDenied = MakeErrorCode(ErrorSystem::kViewer, 40);
inline constexpr QSErrorCode kErrorNoSuchPrinter = MakeErrorCode(ErrorSystem::kViewer, 41);

// Emit flags that have no name of their own for scripts.
inline constexpr uint32_t kEmitFormFieldsOnly = 0x100000;
inline constexpr uint32_t kEmitNoAnnotations = 0x200;
inline constexpr uint32_t kEmitFontsEveryPage = 0x800;
inline constexpr uint32_t kEmitFontsPerRange = 0x1000;

inline constexpr int32_t kThroughLastPage = -1;
inline constexpr size_t kPrinterNameSize = 64;
inline constexpr size_t kProfileNameSize = 256;
inline constexpr size_t kPrinterSlotSize = 256;  // Of a name in the list of printers.

struct QVPrinterParams {
  size_t size = sizeof(QVPrinterParams);
  char name[kPrinterNameSize] = {};  // Zero-terminated when shorter.
};

struct QVPrintTileParams {
  size_t size = sizeof(QVPrintTileParams);
  uint32_t overlap = 0;  // In points, 0 to 144.
  QSFixed scale = kFixedOne;
  bool label = false;
  int16_t marks = 0;
};

struct QVPrintRasterParams {
  size_t size = sizeof(QVPrintRasterParams);
  uint32_t flags = 0;
  int32_t transparencyLevel = 100;   // 0 to 100.
  uint32_t bitmapResolution = 1200;  // Dots per inch.
  uint32_t gradientResolution = 300;
};

struct QVPrintColorParams {
  size_t size = sizeof(QVPrintColorParams);
  int16_t colorOverride = 0;
  int16_t usePrinterCRD = 0;
  int16_t useT1Conversion = 0;
};

struct QVPrintNUpParams {
  size_t size = sizeof(QVPrintNUpParams);
  int32_t pagesHorizontally = 1;
  int32_t pagesVertically = 1;
  int16_t pageOrder = 0;
  bool pageBorder = false;
  bool autoRotate = false;
  int16_t bookletBinding = 0;
  int16_t bookletDuplexMode = 0;
  int32_t bookletSubsetStart = 0;
  int32_t bookletSubsetEnd = 0;  // kThroughLastPage: through the end.
};

struct QVDocPrintParams {
  size_t size = sizeof(QVDocPrintParams);
  bool interactive = true;  // Shows the print dialog.
  bool automatic = false;   // Without the dialog: shows progress, which silent printing does not.
  int32_t firstPage = 0;
  int32_t lastPage = kThroughLastPage;
  int32_t psLevel = 3;
  QSAtom fileSysName = kNullAtom;  // Of the output path; kNullAtom for the default file system.
  QSPathName outputPath = nullptr;
  QVPrinterParams* printer = nullptr;
  bool printerSelected = false;  // Prints to `printer` without the dialog.
  bool emitToFile = false;       // Prints into `outputPath`.
  uint8_t outputType = 0;
  uint32_t emitFlags = 0;
  bool printAsImage = false;
  bool noFarEastFontDownload = false;
  bool reversePages = false;
  int32_t pageSubset = -3;
  char colorProfile[kProfileNameSize] = {};
  int16_t pageHandling = 1;
  QVPrintTileParams* tile = nullptr;
  QVPrintRasterParams* raster = nullptr;
  QVPrintColorParams* color = nullptr;
  QSFixedRect* selectedArea = nullptr;  // Null for the whole page.
  QVPrintNUpParams* nUp = nullptr;
  int32_t copies = 1;
  int8_t duplexType = 0;
};

// A print record together with all its sub-records, which it points at from the start but for the
// optional printer and selected area.
struct QVDocPrintBlock {
  QVDocPrintBlock() { params = {.tile = &tile, .raster = &raster, .color = &color, .nUp = &nUp}; }
  QVDocPrintBlock(const QVDocPrintBlock&) = delete;
  QVDocPrintBlock& operator=(const QVDocPrintBlock&) = delete;

  void AttachPrinter() { params.printer = &printer; }
  void AttachSelectedArea() { params.selectedArea = &selectedArea; }

  QVDocPrintParams params;
  QSFixedRect selectedArea{};
  QVPrintTileParams tile;
  QVPrintNUpParams nUp;
  QVPrintRasterParams raster;
  QVPrintColorParams color;
  QVPrinterParams printer;
};

struct QVSeparationPlate {
  QSAtom colorant = kNullAtom;
  uint8_t whatToDo = 0;  // 0 emit, 1 leave out, 2 convert to process colours.
  float frequency = 0;   // Lines per inch.
  float angle = 0;       // Degrees.
};

struct QVSeparationSpec {
  size_t size = sizeof(QVSeparationSpec);
  uint32_t psLevel = 3;
  bool noFarEastFontDownload = false;
  uint32_t transparencyLevel = 100;
  char colorProfile[kProfileNameSize] = {};
  uint32_t plateCount = 0;
  QVSeparationPlate** plates = nullptr;  // plateCount of them.
  bool inRipTrapping = false;
};

inline constexpr uint32_t kMaxSeparationPlates = 256;

struct QVDocPrintSepsParams {
  size_t size = sizeof(QVDocPrintSepsParams);
  QVDoc window = nullptr;
  int32_t firstPage = 0;
  int32_t lastPage = kThroughLastPage;
  QSAtom fileSysName = kNullAtom;
  QSPathName outputPath = nullptr;
  bool encapsulated = false;  // Not PostScript but one of the EPS types.
  uint32_t emitFlags = 0;
  int16_t pageHandling = 1;
  QVPrintRasterParams* raster = nullptr;
  QVPrintColorParams* color = nullptr;
  QVSeparationSpec* spec = nullptr;
  bool inRip = false;  // The printer makes the separations.
};

using PDColorProfile = struct _t_PDColorProfile*;
using PDColorProfileRef = struct _t_PDColorProfileRef*;
using PDOutputIntent = struct _t_PDOutputIntent*;

// What to do with the page objects that a rule matches, and with which profile.
struct PDColorConvertAction {
  uint32_t matchAttributesAll = 0;
  uint32_t matchAttributesAny = 0;
  uint32_t matchSpaceTypeAll = 0;
  uint32_t matchSpaceTypeAny = 0;
  int32_t matchIntent = 0;
  int32_t action = 0;
  int32_t convertIntent = 0;
  PDColorProfile convertProfile = nullptr;  // Owned by the record.
  bool embed = false;
  bool preserveBlack = false;
  bool useBlackPointCompensation = false;
  QSAtom colorantName = kNullAtom;
  QSAtom alias = kNullAtom;
  bool isProcessColor = false;
};

struct PDColorConvertParams {
  int32_t actionCount = 0;
  PDColorConvertAction* actions = nullptr;
  int32_t inkActionCount = 0;
  PDColorConvertAction* inkActions = nullptr;
};
