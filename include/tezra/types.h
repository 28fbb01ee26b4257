// The scalars, handles and small records that every host table is written in.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>

// Marks the few symbols that a plug-in or the host process offers by name.
#define TEZRA_EXPORT __attribute__((visibility("default")))

using QSInt32 = int32_t;
using QSUns16 = uint16_t;
using QSUns32 = uint32_t;

// The truth value of the interface between plug-ins. An operation that stores one as a flag counts
// only values above 0 as set.
using QSBool = int16_t;

// An interned byte string, valid for the life of the host.
enum class QSAtom : uint16_t {};
inline constexpr QSAtom kNullAtom{0xFFFF};

// A 16.16 fixed-point number.
using QSFixed = int32_t;
inline constexpr QSFixed kFixedOne = 0x10000;

// A PDF object. The all-zero handle is the null object.
struct OPAQUE_64_BITS {
  uint64_t bits = 0;
  friend auto operator<=>(OPAQUE_64_BITS, OPAQUE_64_BITS) = default;
};
using CosObj = OPAQUE_64_BITS;

// Handles of things that the host owns; only the host knows what they point to.
using CosDoc = struct _t_CosDoc*;
using PDDoc = struct _t_PDDoc*;
using PDPage = struct _t_PDPage*;
using QSCabinet = struct _t_QSCabinet*;
using QSConstText = const struct _t_QSTextRec*;
using QSExtension = struct _t_QSExtension*;
using QSFile = struct _t_QSFile*;
using QSFileSys = struct _t_QSFileSys*;
using QSPathName = struct _t_QSPathName*;
using QSStm = struct _t_QSStm*;
using QSText = struct _t_QSTextRec*;
using QVDoc = struct _t_QVDoc*;
using QVPageView = struct _t_QVPageView*;

// A function table, of the host or of a plug-in. Its name and version tell its type.
using HFT = const void*;

struct _t_QSFixedPoint {
  QSFixed h, v;
  friend bool operator==(const _t_QSFixedPoint&, const _t_QSFixedPoint&) = default;
};
using QSFixedPoint = _t_QSFixedPoint;

struct _t_QSFixedRect {
  QSFixed left, top, right, bottom;
  friend bool operator==(const _t_QSFixedRect&, const _t_QSFixedRect&) = default;
};
using QSFixedRect = _t_QSFixedRect;

// A rectangle of a window in device units, y growing downward, so that top <= bottom when upright.
struct _t_QVRect {
  int32_t left, top, right, bottom;
  friend bool operator==(const _t_QVRect&, const _t_QVRect&) = default;
};
using QVRect = _t_QVRect;

struct _t_QSFixedQuad {
  QSFixedPoint tl, tr, bl, br;
  friend bool operator==(const _t_QSFixedQuad&, const _t_QSFixedQuad&) = default;
};
using QSFixedQuad = _t_QSFixedQuad;

struct _t_QSFixedMatrix {
  QSFixed a, b, c, d, h, v;
  friend bool operator==(const _t_QSFixedMatrix&, const _t_QSFixedMatrix&) = default;
};
using QSFixedMatrix = _t_QSFixedMatrix;

struct _t_QSTimeRec {
  int16_t year;
  int16_t month;  // 1 to 12.
  int16_t date;
  int16_t hour;
  int16_t minute;
  int16_t second;
  int16_t millisecond;
  int16_t day;        // Of the week; 0 is Sunday.
  int16_t gmtOffset;  // In half hours, east positive.
  friend bool operator==(const _t_QSTimeRec&, const _t_QSTimeRec&) = default;
};
using QSTimeRec = _t_QSTimeRec;

enum class PDColorSpace : int8_t { kGray = 0, kRGB = 1, kCMYK = 2, kNone = 127 };

struct _t_PDColorValueRec {
  PDColorSpace space;
  QSFixed value[4];
  friend bool operator==(const _t_PDColorValueRec&, const _t_PDColorValueRec&) = default;
};
using PDColorValueRec = _t_PDColorValueRec;
using PDColorValue = PDColorValueRec*;
