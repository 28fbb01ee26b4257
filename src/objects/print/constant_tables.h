// The read-only tables under "constants" that name the values of enumerated properties.
#pragma once

#include <span>

#include "runtime/typed_values.h"

struct ConstantRow {
  const char* name;
  double value;
};

struct ConstantTable {
  const char* name;  // Also the class of its object.
  std::span<const ConstantRow> rows;
  TZAttributes rowAttributes = TZAttributes::kReadOnlyRemovable;
};

// An object of class "constants" with one object per table, in their order.
TZObject NewConstants(TZContext context, std::span<const ConstantTable* const> tables,
                      TZAttributes tableAttributes = TZAttributes::kPlain);

// The tables of print parameters.
extern const ConstantTable kFlagValues, kRasterFlagValues, kInteractionLevel, kPrintContents,
    kFontPolicies, kSubsets, kOutputTypes, kPlateEmit, kHandling, kTileMarks, kColorOverrides,
    kUsages, kNUpPageOrders, kBookletBindings, kBookletDuplexModes, kDuplexTypes;
