// The viewer's own settings, and what it knows about its user.
#pragma once

#include <cstdint>

#include "tezra/resources.h"
#include "tezra/types.h"

enum class AppPreference : uint8_t {
  kHorizontalToolbar = 3,
  kUserName = 20,         // A text, which cannot be set.
  kFullScreenColor = 23,  // A colour.
  kFullScreenDelay = 29,  // Seconds between pages.
  kFullScreenLoop = 30,
  kFullScreenUseTimer = 47,
  kFullScreenTransition = 57,  // A name, which is empty for none; per window an atom.
  kFullScreenClick = 58,
  kFullScreenEscape = 59,
  kFullScreenCursor = 60,  // 0 to 2.
  kOpenInPlace = 61,
  kFullScreenPageTiming = 63,
  kVerticalToolbar = 72,
};

// A setting uses the one field that suits it; a flag is a number.
struct AppPreferenceValue {
  int32_t number = 0;
  const char* text = nullptr;  // UTF-8.
  const PDColorValueRec* color = nullptr;
};

enum class IdentityField : uint32_t {
  kLoginName = 0,
  kName = 1,
  kCorporation = 2,
  kEmail = 3,
  kDepartment = 4,
  kTitle = 5,
  kFirstName = 6,
  kLastName = 7,
  kCorporationAbbreviation = 8,
};

// What the viewer knows of one of its plug-ins.
struct QVPlugInInfo {
  size_t size = sizeof(QVPlugInInfo);
  QSAtom name = kNullAtom;
  bool loaded = false;  // Through its initialisation.
  bool certified = false;
  uint16_t majorVersion = 0;
  uint16_t minorVersion = 0;  // Two further numbers, in its high and its low byte.
  QSPathName path = nullptr;  // Owned by the record.
  ResourceModule resources = nullptr;
};
