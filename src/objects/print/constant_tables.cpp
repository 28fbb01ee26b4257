// The tables of named values of print parameters.
#include "objects/print/constant_tables.h"

namespace {

constexpr ConstantRow kFlagValueRows[] = {
    {"emitHalftones", 0x1},
    {"suppressCropClip", 0x4},
    {"suppressTransfer", 0x8},
    {"suppressBG", 0x10},
    {"suppressUCR", 0x20},
    {"suppressCJKFontSubst", 0x40},
    {"suppressRotate", 0x80},
    {"suppressCenter", 0x100},
    {"setPageSize", 0x400},
    {"applyOverPrint", 0x20000},
    {"applyWorkingColorSpaces", 0x40000},
    {"emitPostScriptXObjects", 0x80000},
    {"applySoftProofSettings", 0x200000},
    {"emitFormsAsPSForms", 0x400000},
    {"maxJP2KRes", 0x800000},
    {"useTrapAnnots", 0x1000000},
    {"usePrintersMarks", 0x2000000},
    {"emitFlatness", 0x4000000},
    {"emitCJKTTasT2", 0x8000000},
};
constexpr ConstantRow kRasterFlagValueRows[] = {{"textToOutline", 1},
                                                {"strokesToOutline", 2},
                                                {"allowComplexClip", 4},
                                                {"preserveOverprint", 8}};
constexpr ConstantRow kInteractionLevelRows[] = {{"full", 0}, {"automatic", 1}, {"silent", 2}};
constexpr ConstantRow kPrintContentRows[] = {
    {"doc", 0}, {"docAndComments", 1}, {"formFieldsOnly", 2}};
constexpr ConstantRow kFontPolicyRows[] = {{"jobStart", 0}, {"pageRange", 1}, {"everyPage", 2}};
constexpr ConstantRow kSubsetRows[] = {{"all", -3}, {"even", -5}, {"odd", -4}};
constexpr ConstantRow kOutputTypeRows[] = {{"PS", 0}, {"EPS", 1}, {"EPSPICT", 2}, {"EPSTIFF", 3}};
constexpr ConstantRow kPlateEmitRows[] = {{"emit", 0}, {"dontemit", 1}, {"convert", 2}};
constexpr ConstantRow kHandlingRows[] = {{"none", 1},      {"fit", 2},     {"shrink", 3},
                                         {"tileLarge", 4}, {"tileAll", 5}, {"nUp", 6},
                                         {"booklet", 7}};
constexpr ConstantRow kTileMarkRows[] = {{"none", 0}, {"west", 1}, {"east", 2}};
constexpr ConstantRow kColorOverrideRows[] = {{"auto", 0}, {"gray", 1}, {"mono", 2}};
constexpr ConstantRow kUsageRows[] = {{"auto", 0}, {"use", 1}, {"noUse", 2}};
constexpr ConstantRow kNUpPageOrderRows[] = {
    {"Horizontal", 0}, {"HorizontalReversed", 1}, {"Vertical", 2}, {"VerticalReversed", 3}};
constexpr ConstantRow kBookletBindingRows[] = {
    {"Left", 0}, {"Right", 1}, {"LeftTall", 2}, {"RightTall", 3}};
constexpr ConstantRow kBookletDuplexModeRows[] = {
    {"BothSides", 0}, {"FrontSideOnly", 1}, {"BackSideOnly", 2}};
constexpr ConstantRow kDuplexTypeRows[] = {
    {"DontCare", 0}, {"Simplex", 1}, {"DuplexFlipLongEdge", 2}, {"DuplexFlipShortEdge", 3}};

}  // namespace

constinit const ConstantTable kFlagValues{"flagValues", kFlagValueRows};
constinit const ConstantTable kRasterFlagValues{"rasterFlagValues", kRasterFlagValueRows};
constinit const ConstantTable kInteractionLevel{"interactionLevel", kInteractionLevelRows};
constinit const ConstantTable kPrintContents{"printContents", kPrintContentRows};
constinit const ConstantTable kFontPolicies{"fontPolicies", kFontPolicyRows};
constinit const ConstantTable kSubsets{"subsets", kSubsetRows};
constinit const ConstantTable kOutputTypes{"outputTypes", kOutputTypeRows};
constinit const ConstantTable kPlateEmit{"plateEmit", kPlateEmitRows};
constinit const ConstantTable kHandling{"handling", kHandlingRows};
constinit const ConstantTable kTileMarks{"tileMarks", kTileMarkRows};
constinit const ConstantTable kColorOverrides{"colorOverrides", kColorOverrideRows};
constinit const ConstantTable kUsages{"usages", kUsageRows};
constinit const ConstantTable kNUpPageOrders{"nUpPageOrders", kNUpPageOrderRows};
constinit const ConstantTable kBookletBindings{"bookletBindings", kBookletBindingRows};
constinit const ConstantTable kBookletDuplexModes{"bookletDuplexModes", kBookletDuplexModeRows};
constinit const ConstantTable kDuplexTypes{"duplexTypes", kDuplexTypeRows};

TZObject NewConstants(TZContext context, std::span<const ConstantTable* const> tables,
                      TZAttributes tableAttributes) {
  const TZObject constants = NewObject(context, "constants");
  for (const ConstantTable* table : tables) {
    const TZObject object = NewObject(context, table->name);
    for (const ConstantRow& row : table->rows) {
      DefineProperty(object, row.name, row.value, table->rowAttributes);
    }
    DefineProperty(constants, table->name, object, tableAttributes);
  }
  return constants;
}
