// Makes sure of the entries of PDF dictionaries, and reads and writes matrices and rectangles.
#include "hostdata/cos/dictionaries.h"

#include <cstdint>

#include "foundation/host_error.h"

namespace {

// What CosNumberToFixed raises for an object that is no number.
constexpr QSErrorCode kErrorNotANumber = 0x20010010;

// Writes the numbers as a direct array in the order given, which is therefore the order in the
// file. The array enters the dictionary only when complete, so an error on the way leaves the old
// entry in place.
void PutNumbers(CosDoc document, CosObj dictionary, QSAtom key,
                std::initializer_list<QSFixed> numbers) {
  const CosObj array = HostObjects_NewArray(document, kDirect);
  int32_t index = 0;
  for (const QSFixed number : numbers) {
    HostObjects_ArrayPut(array, index++, HostObjects_NewFixed(document, kDirect, number));
  }
  HostObjects_DictPut(dictionary, key, array);
}

}  // namespace

CosObj PICosDictEnsureEx(CosObj dictionary, QSAtom key, bool indirect) {
  const CosObj present = HostObjects_DictGet(dictionary, key);
  // An entry of any other type is replaced, and its old value is lost from the dictionary.
  // `indirect` matters only for a dictionary made here; one already present is returned whichever
  // kind it is.
  if (HostObjects_GetType(present) == CosType::kDict) return present;
  const CosObj made = HostObjects_NewDict(HostObjects_GetDocument(dictionary), indirect);
  HostObjects_DictPut(dictionary, key, made);
  return made;
}

CosObj PICosArrayEnsure(CosObj dictionary, QSAtom key, bool indirect) {
  const CosObj present = HostObjects_DictGet(dictionary, key);
  if (HostObjects_GetType(present) == CosType::kArray) return present;
  const CosObj made = HostObjects_NewArray(HostObjects_GetDocument(dictionary), indirect);
  HostObjects_DictPut(dictionary, key, made);
  return made;
}

void PICosPutMatrix(CosDoc document, CosObj dictionary, QSAtom key, const QSFixedMatrix& m) {
  PutNumbers(document, dictionary, key, {m.a, m.b, m.c, m.d, m.h, m.v});
}

void PICosGetMatrix(CosObj dictionary, QSAtom key, QSFixedMatrix& m) {
  // The identity stands when the entry is missing or is no array. Unlike the rectangle readers,
  // this one catches no host error.
  m = {.a = kFixedOne, .b = 0, .c = 0, .d = kFixedOne, .h = 0, .v = 0};
  const CosObj array = HostObjects_DictGet(dictionary, key);
  if (HostObjects_GetType(array) != CosType::kArray) return;
  int32_t index = 0;
  for (QSFixed* field : {&m.a, &m.b, &m.c, &m.d, &m.h, &m.v}) {
    *field = HostObjects_GetFixedValue(HostObjects_ArrayGet(array, index++));
  }
}

void PICosPutRect(CosDoc document, CosObj dictionary, QSAtom key, const QSFixedRect& r) {
  // PDF lists the lower left corner before the upper right, which differs from the field order of
  // the record.
  PutNumbers(document, dictionary, key, {r.left, r.bottom, r.right, r.top});
}

void PICosMakeRect(CosObj array, QSFixedRect& rect) {
  rect = {};
  CatchHostError([&] {
    if (HostObjects_GetType(array) != CosType::kArray) return;
    const auto side = [&](int32_t index) {
      return CosNumberToFixed(HostObjects_ArrayGet(array, index));
    };
    // The record is assigned only after all four sides have been read, so one that is missing or
    // no number leaves the whole rectangle zero. The sides are taken as they stand, without
    // swapping reversed corners.
    rect = {.left = side(0), .top = side(3), .right = side(2), .bottom = side(1)};
  });
}

void PICosGetRect(CosObj dictionary, QSAtom key, QSFixedRect& rect) {
  // Cleared here as well, since an error in the lookup means that PICosMakeRect is never reached.
  rect = {};
  CatchHostError([&] { PICosMakeRect(HostObjects_DictGet(dictionary, key), rect); });
}

QSFixed CosNumberToFixed(CosObj number) {
  switch (HostObjects_GetType(number)) {
    case CosType::kInteger: {
      const int32_t value = HostObjects_GetIntegerValue(number);
      // A 16.16 number holds whole values from -32768 to 32767, and others are clamped to the
      // ends: 40000 gives INT32_MAX, and -40000 gives INT32_MIN, which is -32768 itself. Within
      // the range 3 becomes 196608. Checking first keeps the multiplication from overflowing.
      if (value <= INT16_MIN) return INT32_MIN;
      if (value > INT16_MAX) return INT32_MAX;
      return value * kFixedOne;
    }
    case CosType::kReal:
      return HostObjects_GetFixedValue(number);
    default:
      RaiseHostError(kErrorNotANumber);
  }
}
