// Makes PDF objects and reads their types and values.
#include "pdf/objects.h"

#include <charconv>
#include <cmath>

#include "core/atom.h"
#include "core/error.h"
#include "core/fixed.h"
#include "core/memory.h"
#include "tezra/numbers.h"

namespace host {
namespace {

// Pairs the library's type code with the words for it in error messages. A row's position is the
// CosType value, so a row out of place would change both the types answered and the messages.
struct TypeRow {
  qpdf_object_type_e code;
  const char* description;
};

// In the order of CosType.
constexpr TypeRow kTypes[] = {
    {ot_null, "null"},
    {ot_integer, "an integer"},
    {ot_real, "a number"},
    {ot_boolean, "a boolean"},
    {ot_name, "a name"},
    {ot_string, "a string"},
    {ot_dictionary, "a dictionary"},
    {ot_array, "an array"},
    {ot_stream, "a stream"},
};

// An indirect object is first entered in the document under a new object number, and the handle
// then names that entry. A direct one gets a handle but belongs to no container yet.
CosObj Adopt(CosDoc document, bool indirect, const QPDFObjectHandle& object) {
  _t_CosDoc& owner = OpenCosDoc(document);
  return HandleOf(owner, indirect ? owner.pdf().makeIndirectObject(object) : object);
}

// Only a scalar that is direct and has no document becomes a loose handle. An indirect one needs a
// document to hold its number, so it goes through Adopt even when none was given.
CosObj AdoptScalar(CosDoc document, bool indirect, const QPDFObjectHandle& scalar) {
  return document || indirect ? Adopt(document, indirect, scalar) : LooseHandleOf(scalar);
}

// The fewest digits that read back as the value.
template <class Number>
QPDFObjectHandle RealOfNumber(Number value) {
  // Infinity and NaN would be written as words, which PDF has no number syntax for.
  Require(std::isfinite(value), "A number in a PDF file must be finite.");
  // Fixed notation, because PDF numbers have no exponents. That makes extreme values long: the
  // largest double has 309 digits before the point, and the tiniest ones need over 320 places
  // after it.
  char text[400];
  char* end = std::to_chars(text, std::end(text), value, std::chars_format::fixed).ptr;
  std::string digits(text, end);
  // Without a point, a large value would be read back as an integer that overflows.
  if (digits.find('.') == std::string::npos) digits += ".0";
  // The value 3 arrives here as "3.0", and 0.1 as "0.1". A float is converted as a float, since
  // widening it to double first would give 0.10000000149011612.
  return QPDFObjectHandle::newReal(digits);
}

}  // namespace

// Finds the row with the library's code and answers its position, so ot_name in row 4 gives the
// CosType of value 4. A code without a row counts as null.
CosType TypeOf(QPDFObjectHandle object) {
  const qpdf_object_type_e code = object.getTypeCode();
  for (size_t i = 0; i < std::size(kTypes); ++i) {
    if (kTypes[i].code == code) return static_cast<CosType>(i);
  }
  return CosType::kNull;
}

void RequireType(const QPDFObjectHandle& object, CosType expected) {
  const CosType actual = TypeOf(object);
  if (actual == expected) return;
  const auto describe = [](CosType type) { return kTypes[static_cast<size_t>(type)].description; };
  Raise(kErrorWrongObjectType,
        std::string("A PDF object is ") + describe(actual) + ", not " + describe(expected) + ".");
}

QPDFObjectHandle ObjectOf(CosObj handle, CosType type) {
  QPDFObjectHandle object = ObjectOf(handle);
  RequireType(object, type);
  return object;
}

// Puts the slash in front that the library expects of a name; HostObjects_GetNameValue takes it
// off again.
std::string NameOf(QSAtom atom) {
  Require(atom != kNullAtom, "A name is required.");
  return std::string("/").append(TextOf(atom));
}

// Takes integers and reals alike and raises a type error for anything else. Integers beyond 2^53
// may be rounded to the nearest double.
double NumericValueOf(QPDFObjectHandle number) {
  if (number.isInteger()) return static_cast<double>(number.getIntValue());
  RequireType(number, CosType::kReal);
  const std::string text = number.getRealValue();
  double value = 0;
  // from_chars does not accept a leading plus, so "+1.5" is read from its second character. Where
  // no number can be read, the value stays 0.
  std::from_chars(text.data() + text.starts_with('+'), text.data() + text.size(), value);
  return value;
}

QPDFObjectHandle RealOf(QSFixed value) { return QPDFObjectHandle::newReal(FixedToText(value)); }

CosObj HostObjects_NewNull() { return {}; }

CosObj HostObjects_NewInteger(CosDoc document, bool indirect, int32_t value) {
  return AdoptScalar(document, indirect, QPDFObjectHandle::newInteger(value));
}

CosObj HostObjects_NewFixed(CosDoc document, bool indirect, QSFixed value) {
  return AdoptScalar(document, indirect, RealOf(value));
}

CosObj HostObjects_NewFloat(CosDoc document, bool indirect, float value) {
  return AdoptScalar(document, indirect, RealOfNumber(value));
}

CosObj HostObjects_NewReal(CosDoc document, bool indirect, double value) {
  return AdoptScalar(document, indirect, RealOfNumber(value));
}

CosObj HostObjects_NewBoolean(CosDoc document, bool indirect, bool value) {
  return AdoptScalar(document, indirect, QPDFObjectHandle::newBool(value));
}

CosObj HostObjects_NewName(CosDoc document, bool indirect, QSAtom name) {
  return AdoptScalar(document, indirect, QPDFObjectHandle::newName(NameOf(name)));
}

CosObj HostObjects_NewString(CosDoc document, bool indirect, const char* bytes, size_t size) {
  // A null pointer is allowed with size 0 and makes an empty string. The size alone sets the end,
  // so zero bytes within the string are kept.
  Require(bytes || size == 0);
  return Adopt(document, indirect, QPDFObjectHandle::newString({bytes, bytes + size}));
}

CosObj HostObjects_NewArray(CosDoc document, bool indirect) {
  return Adopt(document, indirect, QPDFObjectHandle::newArray());
}

CosObj HostObjects_NewDict(CosDoc document, bool indirect) {
  return Adopt(document, indirect, QPDFObjectHandle::newDictionary());
}

// An indirect object is replaced by null in the document, so references to it elsewhere then lead
// to null. A direct one is only forgotten, and only while nothing else holds it. A handle without
// a document or an entry is ignored.
void HostObjects_Destroy(CosObj handle) {
  const CosDoc document = DocumentOf(handle);
  ObjectTable::Entry* entry = EntryOf(handle);
  if (!document || !entry) return;

  // The table's reference and the one that getObj() answers.
  constexpr long kReferencesWithoutContainer = 2;
  if (entry->object.isIndirect()) {
    document->pdf().replaceObject(entry->object.getObjGen(), QPDFObjectHandle::newNull());
    document->NoteObjectEdit();
    ForgetHandle(handle);
  } else if (entry->object.getObj().use_count() == kReferencesWithoutContainer) {
    // An array that contains the object would hold a third reference; the count would then be 3,
    // and the object would keep its handle.
    ForgetHandle(handle);
  }
}

CosType HostObjects_GetType(CosObj object) { return TypeOf(ObjectOf(object)); }

CosDoc HostObjects_GetDocument(CosObj object) { return DocumentOf(object); }

bool HostObjects_IsIndirect(CosObj object) { return ObjectOf(object).isIndirect(); }

int32_t HostObjects_GetObjectNumber(CosObj object) { return ObjectOf(object).getObjectID(); }

bool HostObjects_Equal(CosObj a, CosObj b) { return a == b; }

// Orders the handles themselves, not the values of the objects: 1 where a is greater, -1 where it
// is less, 0 where they are equal.
int32_t HostObjects_CompareObjects(CosObj a, CosObj b) { return (a > b) - (a < b); }

int32_t HostObjects_GetIntegerValue(CosObj number) {
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
  return Saturate(std::round(NumericValueOf(ObjectOf(number))));
}

double HostObjects_GetRealValue(CosObj number) { return NumericValueOf(ObjectOf(number)); }

QSFixed HostObjects_GetFixedValue(CosObj number) {
  return NearestFixed(NumericValueOf(ObjectOf(number)));
}

bool HostObjects_GetBooleanValue(CosObj boolean) {
  return ObjectOf(boolean, CosType::kBoolean).getBoolValue();
}

QSAtom HostObjects_GetNameValue(CosObj name) {
  return AtomOf(ObjectOf(name, CosType::kName).getName().substr(1));
}

const char* HostObjects_GetStringValue(CosObj string, size_t* size) {
  QPDFObjectHandle object = ObjectOf(string, CosType::kString);
  std::string& bytes = TerminatedBytesOf(string);
  // Filled on the first call only, and later calls answer the same bytes. The terminator keeps
  // even an empty string's entry from being empty, so emptiness means not yet filled.
  if (bytes.empty()) bytes = object.getStringValue().append(kTerminatorSize, '\0');
  // Leaves the terminator out of the count: "abc" reports 3.
  if (size) *size = bytes.size() - kTerminatorSize;
  return bytes.data();
}

// Each call makes a new copy and leaves the table's terminated bytes alone, so the result does not
// depend on how long the handle lasts.
char* HostObjects_GetStringCopy(CosObj string, size_t* size) {
  const std::string bytes = ObjectOf(string, CosType::kString).getStringValue();
  if (size) *size = bytes.size();
  return CopyToBlock(bytes);
}

}  // namespace host
