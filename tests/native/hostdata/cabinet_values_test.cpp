// Host cabinets as tagged values and as script objects.
#include "hostdata/cabinet/cabinet_values.h"

#include <gtest/gtest.h>

#include "foundation/host_error.h"
#include "native/hostdata/values.h"
#include "native/runtime/runtime_test.h"
#include "runtime/typed_values.h"

namespace {

using enum CAgg::CAggType;

// The decoder writes its result into the text it is given. Turning that into UTF-8 lets 8-bit and
// 16-bit names be compared alike.
std::string Decoded(const CTZStr& encoded) {
  CTZStr decoded("", TZEncoding::kPdfDoc);
  QSCabDecodeName(encoded, decoded);
  return ToUtf8(TZStrUnits(decoded.get()));
}

TEST(CabinetNames, EncodeAndDecode) {
  // Characters outside the plain set become an underscore and four hex digits of their Unicode
  // value. The underscore is escaped too (x_1 becomes x_005f1), or decoding could not tell it from
  // an escape. The empty name has a spelling of its own.
  const std::pair<std::string, std::string> rows[] = {
      {"", "_sSs_"},     {"a b", "a_0020b"}, {"x_1", "x_005f1"},
      {"\xE9", "_00e9"}, {"\x80", "_2022"},  // PDFDocEncoding's bullet
  };
  for (const auto& [name, encoded] : rows) {
    const CTZStr made = QSCabEncodeName(CTZStr(name.c_str(), TZEncoding::kPdfDoc));
    EXPECT_EQ(TZStrView(made.get()), encoded) << name;
    EXPECT_EQ(Decoded(made), ToUtf8(TZStrUnits(CTZStr(name.c_str(), TZEncoding::kPdfDoc).get())));
  }
  // A 16-bit name ends in escapes of 0, which decoding drops.
  const CTZStr wide = QSCabEncodeName(CTZStr(TZStrNewFromQSUns16(u"\u4e2d")));
  EXPECT_EQ(TZStrView(wide.get()), "_4e2d_0000_0000_0000");
  EXPECT_EQ(Decoded(wide), "\u4e2d");
}

class CabinetValues : public RuntimeTest {
 protected:
  // Sends the value into a cabinet and back, so anything that a cabinet cannot carry is missing
  // from the result. The flag picks the reader that builds atom maps.
  std::string RoundTrip(CAgg value, bool atoms = false) {
    const OwnedCabinet cabinet(CAgg2QSCab(value));
    CAgg back;
    atoms ? QSCabToCAggWithAtomMap(back, cabinet.get()) : QSCab2CAgg(back, cabinet.get());
    return Describe(back);
  }
};

TEST_F(CabinetValues, TaggedValuesComeBack) {
  CAgg list;
  // Keys that run from "0" without a gap come back as a list. The single key "1" below does not
  // start at 0, so that value stays a map.
  list["0"] = CAgg(1.5);
  list["1"].become<kQSBool>(QSBool{1});
  EXPECT_EQ(RoundTrip(list), "[double 1.5, bool 1]");

  CAgg one;
  one["1"] = CAgg(1.5);
  EXPECT_EQ(RoundTrip(one), "{1: double 1.5}");

  CAgg mixed;
  mixed["\xE9"] = CAgg(7);
  mixed["a b"][0] = TextValue("t");
  // The icon does not survive the round trip: the expected texts below lack this entry, and the
  // others are unaffected.
  mixed["icon"] = CAgg(QVIcon(&mixed));
  EXPECT_EQ(RoundTrip(mixed), R"({a b: [str "t"], é: int 7})");
  // Atoms are made of PDFDocEncoding.
  EXPECT_EQ(RoundTrip(mixed, true), "atoms{a b: [str \"t\"], \xE9: int 7}");

  CAgg empty;
  // An empty map and an empty list look the same in a cabinet, and the reader settles on the list.
  empty.toMap();
  EXPECT_EQ(RoundTrip(empty), "[]");

  // The temporary colour lives until the end of this full expression, long enough for the cabinet
  // to be built from its address.
  const OwnedCabinet color(QSCabFromPDColorValue(
      &(const PDColorValueRec&)PDColorValueRec{PDColorSpace::kGray, {0x8000}}));
  CAgg back;
  QSCab2CAgg(back, color.get());
  EXPECT_EQ(Describe(back), R"([str "G", double 0.5])");
}

TEST_F(CabinetValues, ScriptObjectsComeBack) {
  const OwnedCabinet cabinet(TZObject2QSCab(
      ObjectOf("({n: 7, s: 'x', b: true, u: null, f() {}, view: {z: 1}, list: [1, 2]})")));
  // Script numbers are stored as doubles, even whole ones such as 7.
  EXPECT_EQ(HostData_CabinetGetType(cabinet.get(), "n"), CabinetValueType::kDouble);
  // Functions are left out, whereas a null is kept, as the next check shows.
  EXPECT_FALSE(HostData_CabinetHasKey(cabinet.get(), "f"));
  DefineProperty(global_, "back", QSCab2TZObject(context_, cabinet.get(), nullptr));
  EXPECT_EQ(Eval("uneval(back)"), R"(({b:true, list:[1, 2], n:7, s:"x", u:null, view:{z:1}}))");
  // A nested object reports the key it was stored under as its class name; the unnamed outermost
  // one below is a plain Object.
  EXPECT_EQ(Eval("back.view.toString()"), "[object view]");

  const OwnedCabinet empty(HostData_NewCabinet());
  DefineProperty(global_, "none", QSCab2TZObject(context_, empty.get(), nullptr));
  EXPECT_EQ(Eval("uneval(none) + none.toString()"), "({})[object Object]");
}

TEST_F(CabinetValues, CyclesAndDepthAreErrors) {
  const auto code = [&](const std::string& script) {
    const TZObject object = ObjectOf(script);
    // The cabinet is destroyed only if it was made; when the conversion raises an error there is
    // nothing to free, and its code is returned.
    return CatchHostError([&] { HostData_DestroyCabinet(TZObject2QSCab(object)); });
  };
  EXPECT_EQ(code("var o = {}; o.a = o; o"), kErrorNestedTooDeeply);
  EXPECT_EQ(code("var o = {}; for (var i = 0; i < 100000; i++) o = {o}; o"), kErrorNestedTooDeeply);
  // The getter returns a new object on each read, so no object ever repeats. Looking for repeated
  // objects alone would not end this; a limit on the depth does.
  EXPECT_EQ(code("function F() { Object.defineProperty(this, 'next', "
                 "{get() { return new F }, enumerable: true}) } new F"),
            kErrorNestedTooDeeply);
  // The same object in two places is not a cycle and must be accepted.
  EXPECT_EQ(code("var inner = {n: 1}; ({a: inner, b: inner})"), kNoError);
}

}  // namespace
