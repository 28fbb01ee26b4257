// The records that place a watermark on pages.
#pragma once

#include "tezra/types.h"

enum class WatermarkAlignment : uint8_t { kStart = 0, kCentre = 1, kEnd = 2 };

inline constexpr int32_t kWatermarkToLastPage = -2;
inline constexpr int32_t kWatermarkAllPages = -3;

// Where and how a watermark goes. Horizontal alignment runs from left to right, vertical from top
// to bottom, on the page as it is shown.
struct WatermarkParams {
  uint32_t size = sizeof(WatermarkParams);
  int32_t firstPage = 0;
  int32_t lastPage = kWatermarkToLastPage;
  int32_t pageSelection = kWatermarkAllPages;
  bool fixedPrintSize = false;
  bool onTop = true;
  bool onScreen = true;
  bool onPrint = true;
  WatermarkAlignment horizontalAlignment = WatermarkAlignment::kCentre;
  WatermarkAlignment verticalAlignment = WatermarkAlignment::kCentre;
  // In points, or in hundredths of the page's width and height; rightward and upward.
  float horizontalOffset = 0;
  float verticalOffset = 0;
  bool offsetsArePercentages = false;
  float scale = 1;
  float rotation = 0;  // Degrees, counterclockwise.
  float opacity = 1;
};

// A watermark of text, one line for each line break.
struct WatermarkTextParams {
  uint32_t size = sizeof(WatermarkTextParams);
  QSConstText text = nullptr;
  WatermarkAlignment alignment = WatermarkAlignment::kStart;
  QSAtom font = kNullAtom;
  float fontSize = 24;
  PDColorValueRec color{};
};
