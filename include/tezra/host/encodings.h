// The encodings in which text is handed to and taken from the host.
#pragma once

#include <cstdint>

// Both the platform's and the user-interface language's encoding are UTF-8.
enum class HostEncoding { kUtf8, kPdfDoc, kShiftJis };

enum class UnicodeFormat : int16_t {
  kBigEndian = 0,  // Handed out without a mark; a leading mark is skipped when it is read.
  kNative = 1,
  kUtf8 = 2,
};

// A writing system. It implies an encoding: its traditional one, or UTF-8 where there is none.
enum class HostScript : int32_t {
  kNone = -1,
  kRoman = 0,
  kJapanese,
  kTraditionalChinese,
  kKorean,
  kArabic,
  kHebrew,
  kGreek,
  kCyrillic,
  kRightLeft,
  kDevanagari,
  kGurmukhi,
  kGujarati,
  kOriya,
  kBengali,
  kTamil,
  kTelugu,
  kKannada,
  kMalayalam,
  kSinhalese,
  kBurmese,
  kKhmer,
  kThai,
  kLaotian,
  kGeorgian,
  kArmenian,
  kSimplifiedChinese,
  kTibetan,
  kMongolian,
  kGeez,
  kEastEuropeanRoman,
  kVietnamese,
  kExtendedArabic,
  kUninterpreted,
};

enum class ConversionStatus {
  kDone = 0,
  kLossy = 1,     // Something could not be converted. Reported whether or not the result fits.
  kTooSmall = 2,  // Nothing was written.
};
