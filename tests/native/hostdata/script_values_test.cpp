// Script values as tagged values and back.
#include "hostdata/value/script_values.h"

#include <gmock/gmock.h>

#include "foundation/host_error.h"
#include "native/hostdata/values.h"
#include "native/runtime/runtime_test.h"
#include "pdf/document.h"
#include "runtime/typed_values.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/document.h"
#include "tezra/host/shell.h"

namespace {

using enum CAgg::CAggType;

// Carries script values into CAgg and CAgg values back into scripts, comparing both directions as
// text. FromScript evaluates a script, converts the result and describes it, with a host error
// turned into its number. ToScript converts the other way, publishes the result as the global
// "made" and returns its source form. Several tests go on to evaluate expressions on "made", so
// they depend on the ToScript call just before them.
class ScriptValues : public RuntimeTest {
 protected:
  // The script's value as a tagged value, described.
  std::string FromScript(const std::string& script, bool textKeys = false) {
    CAgg value;
    // Evaluation and conversion both run inside the guard, since converting can run script code
    // too, such as getters, and can fail there.
    const QSErrorCode error =
        CatchHostError([&] { TZValToCAgg(value, ValueOf(script), textKeys); });
    return error == kNoError ? Describe(value) : "error " + std::to_string(error);
  }

  // The value as a script sees it, written as source.
  std::string ToScript(CAgg value) {
    const TempScope scope(context_);
    const TZVal made = TZValCreate(context_, kTemporary);
    CAggToTZVal(made, value);
    // Being a property of the global object keeps the value reachable after the temporary scope
    // has ended, for later calls of Eval.
    DefineProperty(global_, "made", made);
    // Made outside any script, in the shared realm, whose classes the console's `instanceof` does
    // not know.
    return Eval(
        "Object.prototype.toString.call(made) == '[object Date]' ? made.toJSON() : uneval(made)");
  }
};

TEST_F(ScriptValues, FromScripts) {
  // Primitive strings arrive as Unicode records, even plain ones, but a String object does not.
  // Functions are left out. An object met again inside itself becomes void, while one merely used
  // twice, like inner, is converted in full at both places.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"3", "double 3"},
      {"true", "bool 1"},
      {"'\\u00e9'", R"(ucs "é")"},
      {"'plain'", R"(ucs "plain")"},
      {"new String('\\u00e9')", R"(str "é")"},
      {"null", "void"},
      {"undefined", "void"},
      {"[1, [2, 3]]", "[double 1, [double 2, double 3]]"},
      {"({b: 1, a: 'x', f() {}})", R"(atoms{a: ucs "x", b: double 1})"},
      {"var o = {}; o.self = o; o", "atoms{self: void}"},
      {"var inner = {n: 1}; ({a: inner, b: inner})",
       "atoms{a: atoms{n: double 1}, b: atoms{n: double 1}}"},
      {"var a = [1]; a.push(a); a", "[double 1, void]"},
  };
  for (const auto& [script, expected] : rows) EXPECT_EQ(FromScript(script), expected) << script;

  // Text keys apply to the outer object only: the one inside the array still gets atoms as keys.
  EXPECT_EQ(FromScript("({'\\u00e9': 1, x: [{y: 2}]})", true),
            "{x: [atoms{y: double 2}], é: double 1}");
}

TEST_F(ScriptValues, NestingTooDeeplyIsAnError) {
  const std::string tooDeep = std::to_string(kErrorNestedTooDeeply);
  // At 100000 levels a conversion that simply recursed could exhaust the stack, so depth has to
  // end in an ordinary error.
  EXPECT_EQ(FromScript("var o = {}; for (var i = 0; i < 100000; i++) o = {o}; o"),
            "error " + tooDeep);
  EXPECT_EQ(FromScript("var a = []; for (var i = 0; i < 100000; i++) a = [a]; a"),
            "error " + tooDeep);
  // A getter that makes a new object each time never repeats one.
  EXPECT_EQ(FromScript("function F() { Object.defineProperty(this, 'next', "
                       "{get() { return new F }, enumerable: true}) } new F"),
            "error " + tooDeep);
  EXPECT_EQ(FromScript("[[[1]]]"), "[[[double 1]]]");
}

TEST_F(ScriptValues, StreamLikeObjects) {
  CAgg value;
  // An object with a write or a read function becomes a stream instead of a map.
  TZValToCAgg(value, ValueOf("({write(hex) { return hex.length / 2 }})"), false);
  EXPECT_EQ(value.getType(), kQSStm);
  TZValToCAgg(
      value,
      ValueOf("({read(n) { return this.done ? '' : (this.done = true, '4869') }, done: false})"),
      false);
  ASSERT_EQ(value.getType(), kQSStm);
  // Converting reads the stream to its end: the first read gives 4869, the bytes of "Hi", and the
  // second gives an empty string, which stops it.
  value.convert(kTZStr);
  EXPECT_THAT(Describe(value), testing::Eq(R"(str "Hi")"));
}

TEST_F(ScriptValues, ToScripts) {
  EXPECT_EQ(ToScript(CAgg(3.0)), "3");
  EXPECT_EQ(ToScript(CAgg(7)), "7");
  EXPECT_EQ(ToScript(CAgg()), "(void 0)");
  EXPECT_EQ(ToScript(TextValue("\xE9")), R"("\xE9")");
  // Month 0 makes an invalid date, whose toJSON gives null.
  EXPECT_EQ(ToScript(CAgg(QSTimeRec{.year = 2001, .month = 0, .date = 1})), "null");
  // The script gets left, bottom, right, top, while the record is filled as left, top, right,
  // bottom.
  EXPECT_EQ(ToScript(CAgg(QSFixedRect{0, 2 * kFixedOne, kFixedOne, 0})), "[0, 0, 1, 2]");

  CAgg map;
  // Scripts list integer keys by number, so 9 comes before 10 although "10" sorts first as text.
  map["10"] = CAgg(1);
  map["9"] = CAgg(2);
  // Setting element 1 of an empty value makes a list whose element 0 is void.
  map["a"][1] = TextValue("x");
  EXPECT_EQ(ToScript(map), R"(({9:2, 10:1, a:[(void 0), "x"]}))");
  EXPECT_EQ(Eval("made.toString()"), "[object Aggregate]");

  CAgg date;
  TZValToCAgg(date, ValueOf("new Date(2020, 1, 29, 13, 14, 15)"), false);
  // Both sides are built from the same local time, so the time zone of the machine cancels out.
  EXPECT_EQ(ToScript(date), Eval("new Date(2020, 1, 29, 13, 14, 15).toJSON()"));
}

TEST_F(ScriptValues, PdfObjectsBecomeShadowObjects) {
  const PDDoc doc = HostDocument_NewDocument();
  const CosObj object = HostObjects_NewArray(HostDocument_GetCosDocument(doc), kIndirect);
  CAgg value(object);
  EXPECT_EQ(ToScript(value), "({})");
  EXPECT_EQ(Eval("made.toString()"), "[object CosObjShadow]");

  const TZObject made = ObjectOf("made");
  // The private data under this key is a function, which yields the PDF object when called with
  // the script object.
  const auto provider =
      reinterpret_cast<CosObjProvider>(TZObjectGetPrivateData(made, kShadowProviderKey));
  EXPECT_EQ(provider(made), object);

  CAgg back;
  TZValToCAgg(back, ValueOf("made"), false);
  // The way back gives a shadow and not the plain object that went in, though both lead to the
  // same PDF object.
  EXPECT_EQ(back.getType(), kCCosObjShadow);
  EXPECT_EQ(back.toCosObj(), object);
  HostDocument_ReleaseDocument(doc);
}

TEST_F(ScriptValues, IconsBecomeStreamsOfTheirPixels) {
  TempFolder folder;
  PdfBuilder pdf(1);
  const std::string form = pdf.AddStream("1 0 0 rg 0 0 2 1 re f 0 0 1 rg 2 0 2 1 re f",
                                         "/Type /XObject /Subtype /Form /BBox [0 0 4 1]");
  pdf.Catalog("/TestIcon " + form).Write(folder / "icon.pdf");
  const PDDoc doc = host::OpenDocument(folder / "icon.pdf", PasswordPrompt::kNever);
  const CosObj root = HostObjects_GetRoot(HostDocument_GetCosDocument(doc));
  const QVIcon icon = HostShell_IconFromFormXObject(
      HostObjects_DictGet(root, HostKernel_AtomFromString("TestIcon")), 4, 1);
  ASSERT_NE(icon, nullptr);

  // Each pixel is its alpha, red, green and blue, in rows from the top.
  EXPECT_THAT(ToScript(CAgg(icon)), testing::EndsWith("width:4, height:1})"));
  // The form is red from 0 to 2 and blue from 2 to 4. At 4 by 1 pixels of four bytes each, 16
  // bytes hold it all: two of ffff0000, then two of ff0000ff.
  EXPECT_EQ(Eval("[made.toString(), made.width, made.height, made.read(16)].join()"),
            "[object Stream],4,1,ffff0000ffff0000ff0000ffff0000ff");
  EXPECT_EQ(ToScript(CAgg(HostShell_GetIconByName("NoPicture"))), "(void 0)");
  // The icon is released only after the script has read its pixels through the stream.
  HostShell_ReleaseIcon(icon);
  host::CloseRemainingDocuments();
}

TEST_F(ScriptValues, SettingAndClearingProperties) {
  const TZObject target = ObjectOf("this.target = {keep: 1, gone: 2}");
  CAgg map;
  map["added"] = CAgg(3);
  map["keep"] = TextValue("new");
  // Setting merges: keep gets a new value in its old place, gone stays, and added goes to the end.
  // Clearing below removes them all, including those the map never named.
  TZSetObjectProps(target, map);
  EXPECT_EQ(Eval("uneval(target)"), R"(({keep:"new", gone:2, added:3}))");
  TZClearObjectProps(target);
  EXPECT_EQ(Eval("uneval(target)"), "({})");
}

}  // namespace
