// What the tests of tagged values share.
#include "native/hostdata/values.h"

#include <cstdio>

#include "pdf/cos_document.h"
#include "tezra/host/kernel.h"
#include "tezra/unicode.h"

namespace {

// Turns tagged values and PDF objects into short text that tests can compare, and builds values
// for them to start from. Describe picks a form by the value's type and calls itself for the
// entries of maps and lists. SyntaxOf writes PDF objects in PDF syntax, and the ValueTest fixture
// parses such syntax into a document of its own.
std::string Quoted(TZConstStr str) { return '"' + ToUtf8(TZStrUnits(str)) + '"'; }

}  // namespace

std::string Describe(const CAgg& constant) {
  // The accessors used here are not const. Each case asks for the payload of exactly the type it
  // matched, so describing a value is not meant to convert it.
  CAgg& value = const_cast<CAgg&>(constant);
  char buffer[128];
  switch (value.getType()) {
    case CAgg::kVoid:
      return "void";
    case CAgg::kCosObj:
      return "obj " + SyntaxOf(value.payload<CAgg::kCosObj>());
    case CAgg::kCCosObjShadow:
      return "shadow " + SyntaxOf(value.payload<CAgg::kCCosObjShadow>().getCosObj());
    case CAgg::kCQSText:
      return "text \"" + value.payload<CAgg::kCQSText>().Utf8() + '"';
    case CAgg::kTZStr: {
      TZConstStr str = value.payload<CAgg::kTZStr>().get();
      // Any encoding other than Unicode is shown as "str", so tests can tell two records of equal
      // text apart.
      return (TZStrGetEncoding(str) == TZEncoding::kUnicode ? "ucs " : "str ") + Quoted(str);
    }
    case CAgg::kQSAtom:
      return std::string("atom /") + HostKernel_AtomToString(value.payload<CAgg::kQSAtom>());
    case CAgg::kQSInt32:
      return "int " + std::to_string(value.payload<CAgg::kQSInt32>());
    case CAgg::kQSBool:
      return "bool " + std::to_string(value.payload<CAgg::kQSBool>());
    case CAgg::kDouble:
      // Nine significant digits hide rounding noise and drop trailing zeros: 3.0 becomes "double
      // 3".
      std::snprintf(buffer, sizeof buffer, "double %.9g", value.payload<CAgg::kDouble>());
      return buffer;
    case CAgg::kPDColorValueRec: {
      const PDColorValueRec& c = value.payload<CAgg::kPDColorValueRec>();
      // Components are printed as raw fixed-point bits in hexadecimal, so a difference of a single
      // unit shows.
      std::snprintf(buffer, sizeof buffer, "color %d %#x %#x %#x %#x", int(c.space), c.value[0],
                    c.value[1], c.value[2], c.value[3]);
      return buffer;
    }
    case CAgg::kFixedRect: {
      const QSFixedRect& r = value.payload<CAgg::kFixedRect>();
      std::snprintf(buffer, sizeof buffer, "rect ltrb %#x %#x %#x %#x", r.left, r.top, r.right,
                    r.bottom);
      return buffer;
    }
    case CAgg::kFixedPoint: {
      const QSFixedPoint& p = value.payload<CAgg::kFixedPoint>();
      std::snprintf(buffer, sizeof buffer, "point %#x %#x", p.h, p.v);
      return buffer;
    }
    case CAgg::kCFPRect: {
      const CFPRect& r = value.payload<CAgg::kCFPRect>();
      std::snprintf(buffer, sizeof buffer, "cfprect lbrt %g %g %g %g", r.left, r.bottom, r.right,
                    r.top);
      return buffer;
    }
    case CAgg::kMap: {
      std::string text = "{";
      for (const auto& [key, entry] : *value.payload<CAgg::kMap>().p) {
        text +=
            (text.size() > 1 ? ", " : "") + ToUtf8(TZStrUnits(key.get())) + ": " + Describe(entry);
      }
      return text + "}";
    }
    case CAgg::kQSAtomMap: {
      std::string text = "atoms{";
      for (const auto& [atom, entry] : *value.payload<CAgg::kQSAtomMap>().p) {
        // The same test for a comma, with 6 as the length of "atoms{".
        text += (text.size() > 6 ? ", " : "") + std::string(HostKernel_AtomToString(atom)) + ": " +
                Describe(entry);
      }
      return text + "}";
    }
    case CAgg::kVector: {
      std::string text = "[";
      for (const CAgg& element : *value.payload<CAgg::kVector>().p) {
        text += (text.size() > 1 ? ", " : "") + Describe(element);
      }
      return text + "]";
    }
    default:
      // Types without a form of their own, such as streams, show only their number.
      return "type " + std::to_string(value.getType());
  }
}

ValueTest::ValueTest() : objects_(HostObjects_NewDocument()) {}

// Objects from Parse live in this document, so they must not be used after the test has ended.
ValueTest::~ValueTest() { HostObjects_CloseDocument(objects_); }

CosObj ValueTest::Parse(const std::string& syntax) {
  // The document is given to the parser so that references in the syntax resolve in it.
  return host::HandleOf(*objects_, QPDFObjectHandle::parse(&objects_->pdf(), syntax));
}

std::string SyntaxOf(CosObj object) {
  // The null handle has no object to ask, so it is answered first. Resolving writes an indirect
  // object's contents instead of its reference.
  return object == CosObj{} ? "null" : host::ObjectOf(object).unparseResolved();
}

CAgg TextValue(const char* bytes, TZEncoding encoding) {
  // The temporary record lasts only until the end of this expression.
  return CAgg(CTZStr(bytes, encoding).get());
}
