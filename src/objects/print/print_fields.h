// What print parameter objects are made of: each row names a property and says how it is written
// from a field of a host record, and how it is read back into one.
//
//   constexpr Row<QVDocPrintParams> kRows[] = {
//       Ranged<Field<&QVDocPrintParams::psLevel>, 1, 3, 3>("psLevel"),
//       Flag<SubField<&QVDocPrintParams::tile, &QVPrintTileParams::label>>("tileLabel"),
//   };
//
// Reading is forgiving where a row says so: a property that is missing, of another type or out of
// range leaves the field at its default.
#pragma once

#include <type_traits>

#include "runtime/typed_values.h"
#include "tezra/host/printing.h"
#include "tezra/numbers.h"

// A field of the record, or of one of its sub-records.
template <auto kMember>
struct Field {
  static auto& Of(auto& record) { return record.*kMember; }
};
template <auto kSubRecord, auto kMember>
struct SubField {
  static auto& Of(auto& record) { return (*(record.*kSubRecord)).*kMember; }
};

// The properties of the object that is read.
class PropertyReader {
 public:
  explicit PropertyReader(TZObject object) : object_(object) {}

  TZObject object() const { return object_; }
  TZVal operator[](const char* name) const { return GetProperty(object_, name); }

  bool IsNumber(TZVal value) const { return TZValGetType(value) == TZValType::kNumber; }
  // A number whose integer lies in the range.
  std::optional<int32_t> NumberIn(const char* name, int32_t low, int32_t high) const {
    const TZVal value = (*this)[name];
    if (!IsNumber(value)) return {};
    const int32_t number = ValueAs<int32_t>(value);
    return number >= low && number <= high ? std::optional(number) : std::nullopt;
  }
  // A boolean, or a number that is not 0; anything else is false.
  bool BooleanLike(const char* name) const {
    const TZVal value = (*this)[name];
    if (TZValGetType(value) == TZValType::kBoolean) return ValueAs<bool>(value);
    return IsNumber(value) && ValueAs<int32_t>(value) != 0;
  }

 private:
  TZObject object_;
};

// What a row reads into: the record, and whatever else the reading of its kind keeps.
template <class Record, class State>
struct Row {
  const char* name;
  void (*write)(TZObject object, const char* name, const Record& record) = nullptr;
  void (*read)(const PropertyReader& from, const char* name, State& to) = nullptr;
};

template <class T>
void WriteNumber(TZObject object, const char* name, T value) {
  if constexpr (std::same_as<T, bool>) {
    DefineProperty(object, name, value);
  } else {
    DefineProperty(object, name, static_cast<double>(value));
  }
}

inline float FixedToFloat(QSFixed value) { return static_cast<float>(FixedToDouble(value)); }

// Writes the field as a number or a flag as it is.
template <class F, class Record>
void WriteField(TZObject object, const char* name, const Record& record) {
  WriteNumber(object, name, F::Of(const_cast<Record&>(record)));
}

template <class F, class Record>
void WriteFixed(TZObject object, const char* name, const Record& record) {
  WriteNumber(object, name, static_cast<double>(FixedToFloat(F::Of(const_cast<Record&>(record)))));
}

// Reads the property into the field as it is, whatever its type.
template <class F, class State>
void ReadDirect(const PropertyReader& from, const char* name, State& to) {
  auto& field = F::Of(to.record());
  using T = std::remove_cvref_t<decltype(field)>;
  const TZVal value = from[name];
  if constexpr (std::same_as<T, bool>) {
    field = ValueAs<bool>(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    field = static_cast<T>(ValueAs<double>(value));
  } else if constexpr (std::is_unsigned_v<T> && sizeof(T) == 4) {
    field = ValueAs<uint32_t>(value);
  } else {
    field = static_cast<T>(ValueAs<int32_t>(value));  // The low bits.
  }
}

// "printContent" and "fontPolicy" are views of the emit flags, which both records have.
template <class Record>
void WritePrintContent(TZObject object, const char* name, const Record& record) {
  const uint32_t flags = record.emitFlags;
  WriteNumber(object, name, flags & kEmitFormFieldsOnly ? 2 : flags & kEmitNoAnnotations ? 0 : 1);
}

template <class Record>
void WriteFontPolicy(TZObject object, const char* name, const Record& record) {
  const uint32_t flags = record.emitFlags;
  WriteNumber(object, name, flags & kEmitFontsPerRange ? 1 : flags & kEmitFontsEveryPage ? 2 : 0);
}

// Whether the font bits that "flags" sets give way to "fontPolicy" (print parameters) or stay
// beside it (separations).
enum class FontBitsOfFlags { kReplaced, kKept };

// Reads "flags" into the emit flags, then "printContent" and "fontPolicy" into their bits. Each is
// taken only as a number.
template <FontBitsOfFlags kFontBits, class State>
void ReadEmitFlags(const PropertyReader& from, const char* name, State& to) {
  const TZVal value = from[name];
  uint32_t flags = from.IsNumber(value) ? ValueAs<uint32_t>(value) : 0;
  flags &= ~(kEmitNoAnnotations | kEmitFormFieldsOnly);
  const auto content = from.NumberIn("printContent", INT32_MIN, INT32_MAX);
  if (content == 0) flags |= kEmitNoAnnotations;
  if (content == 2) flags |= kEmitFormFieldsOnly;
  if (kFontBits == FontBitsOfFlags::kReplaced) flags &= ~(kEmitFontsEveryPage | kEmitFontsPerRange);
  const auto policy = from.NumberIn("fontPolicy", INT32_MIN, INT32_MAX);
  if (policy == 1) flags |= kEmitFontsPerRange;
  if (policy == 2) flags |= kEmitFontsEveryPage;
  to.record().emitFlags = flags;
}
