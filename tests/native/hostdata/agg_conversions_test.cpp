// Tagged values converting in place: the order of preference of each source, and the defaults.
#include <gmock/gmock.h>

#include <functional>

#include "native/hostdata/values.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"

namespace {

using enum CAgg::CAggType;

// Each test here builds values, converts them and compares the text that Describe gives, which
// shows both the type that was chosen and its content.
class ValueConversions : public ValueTest {
 protected:
  struct Row {
    // A factory rather than a value, so the row's input is built only when its turn comes.
    std::function<CAgg()> source;
    // The types the caller accepts. The source picks among them by its own preference; their order
    // matters only when none fits, and then the first one gives the default.
    std::vector<CAgg::CAggType> targets;
    std::string expected;
  };

  // A failing row does not stop the loop, so one run reports each bad row by its index, counted
  // from 0.
  void Expect(const std::vector<Row>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
      CAgg value = rows[i].source();
      value.convert(rows[i].targets);
      EXPECT_EQ(Describe(value), rows[i].expected) << "row " << i;
    }
  }

  static CAgg Atom(const char* name) {
    CAgg value;
    value.become<kQSAtom>(HostKernel_AtomFromString(name));
    return value;
  }
  static CAgg Bool(bool truth) {
    CAgg value;
    value.become<kQSBool>(QSBool{truth});
    return value;
  }
  // The elements are taken by value and moved into the payload, so the list shares nothing with
  // the caller's vector.
  static CAgg List(std::vector<CAgg> elements) {
    CAgg value;
    value.become<kVector>(std::move(elements));
    return value;
  }
};

// A double offered int and str becomes str, while an int offered str and double becomes double:
// the source's preference beats the order of the targets.
TEST_F(ValueConversions, Scalars) {
  // Texts are read from their leading digits, so "42abc" gives 42 and "abc" gives 0. Doubles are
  // cut towards zero (-1.9 gives -1) and held to the int range (1e300 gives 2147483647). Only
  // "TRUE" and "1" count as true among these texts; "yes" does not.
  Expect({
      {[] { return Text("42abc"); }, {kQSInt32}, "int 42"},
      {[] { return Text("abc"); }, {kQSInt32}, "int 0"},
      {[] { return Text("TRUE"); }, {kQSBool}, "bool 1"},
      {[] { return Text("1"); }, {kQSBool}, "bool 1"},
      {[] { return Text("yes"); }, {kQSBool}, "bool 0"},
      {[] { return Text("0"); }, {kQSBool}, "bool 0"},
      {[] { return Text("2.5"); }, {kDouble}, "double 2.5"},
      {[] { return Text("Name"); }, {kQSAtom}, "atom /Name"},
      {[] { return Text("x"); }, {kCQSText}, "text \"x\""},
      {[] { return CAgg(2.0); }, {kTZStr}, "str \"2.000000\""},
      {[] { return CAgg(-1.9); }, {kQSInt32}, "int -1"},
      {[] { return CAgg(1e300); }, {kQSInt32}, "int 2147483647"},
      {[] { return CAgg(2.0); }, {kQSInt32, kTZStr}, "str \"2.000000\""},
      {[] { return Bool(true); }, {kTZStr}, "str \"true\""},
      {[] { return Bool(true); }, {kDouble}, "double 1"},
      {[] { return CAgg(7); }, {kTZStr}, "str \"7\""},
      {[] { return CAgg(7); }, {kTZStr, kDouble}, "double 7"},
      {[] { return CAgg(0); }, {kQSBool}, "bool 0"},
      {[] { return Atom("Name"); }, {kCQSText}, "text \"Name\""},
      {[] { return Atom("12x"); }, {kQSInt32}, "int 12"},
      {[] { return CAgg(CLazyAtom("Any")); }, {kQSBool}, "bool 1"},
      {[] {
         // The null atom is the false case, the counterpart of the named atom in the row above.
         CAgg null;
         null.become<kQSAtom>(kNullAtom);
         return null;
       },
       {kQSBool},
       "bool 0"},
      {[] { return CAgg(CQSText::FromUtf8("17")); }, {kQSInt32}, "int 17"},
      // Nothing fits: the default of the first acceptable type.
      {[] { return Text("1 2 3 4"); }, {kFixedRect}, "rect ltrb 0 0 0 0"},
      {[] { return CAgg(5); }, {kQSAtomMap, kVector}, "atoms{}"},
      {[] { return CAgg(5); }, {kVector, kMap}, "{}"},
      {[] { return CAgg(5); }, {kVector}, "[]"},
      {[] { return CAgg(); }, {kQSInt32, kQSAtom}, "int 0"},
  });
}

TEST_F(ValueConversions, TimesFromTextsAndNumbers) {
  CAgg date = Text("D:20240305");
  const QSTimeRec& record = date.toQSTimeRec();
  EXPECT_EQ(record.year, 2024);
  EXPECT_EQ(record.month, 3);
  EXPECT_EQ(record.date, 5);

  // An unreadable month falls back to 1, not 0, and the year read before it is kept.
  CAgg partial = Text("D:2024xx");
  EXPECT_EQ(partial.toQSTimeRec().year, 2024);
  EXPECT_EQ(partial.toQSTimeRec().month, 1);

  CAgg back(QSTimeRec{.year = 2001, .month = 2, .date = 3, .hour = 4, .minute = 5, .second = 6});
  // The accessor converts the value itself, so Describe sees a str afterwards. What follows the
  // seconds is left open, hence the comparison of the start only.
  back.toTZStr();
  EXPECT_THAT(Describe(back), testing::StartsWith("str \"D:20010203040506"));
}

TEST_F(ValueConversions, ObjectsAreMadeOnlyInATargetDocument) {
  CAgg number(5);
  // Without a document there is nowhere to make an object, so the result is the null object and
  // not an error.
  EXPECT_EQ(number.toCosObj(), CosObj{});
  CAgg five(5);
  const CosObj made = five.toCosObj(objects_);
  EXPECT_EQ(SyntaxOf(made), "5");
  // The document passed to the accessor serves that one call and is not remembered as the value's
  // target.
  EXPECT_EQ(five.targetDoc(), nullptr);
  // After the accessor the value no longer knows the document: nothing is copied.
  five.convert(kCosObj);
  EXPECT_EQ(five.payload<kCosObj>(), made);

  // A fixed rectangle holds left, top, right, bottom but is written as left, bottom, right, top:
  // {0, 4, 2, 1} becomes [ 0 1 2 4 ]. A text range swaps its two middle numbers in the same way,
  // so {1, 2, 3, 4} becomes [ 1 3 2 4 ].
  const std::vector<std::pair<CAgg, std::string>> rows = {
      {Text("a(b)"), "(a\\(b\\))"},
      {CAgg(-1.2), "-1.19998"},
      {Bool(false), "false"},
      {Atom("N"), "/N"},
      {CAgg(QSFixedRect{0, 0x40000, 0x20000, 0x10000}), "[ 0 1 2 4 ]"},
      {CAgg(QSFixedPoint{0x18000, -0x10000}), "[ 1.5 -1 ]"},
      {CAgg(QSFixedMatrix{kFixedOne, 0, 0, kFixedOne, 3 * kFixedOne, 0}), "[ 1 0 0 1 3 0 ]"},
      {CAgg(CFPRect({0.5, 1}, {2, 3})), "[ 0.5 1.0 2.0 3.0 ]"},
      {CAgg(PDTextSelectRangeRec{1, 2, 3, 4}), "[ 1 3 2 4 ]"},
      {List({CAgg(1), List({Text("x")})}), "[ 1 [ (x) ] ]"},
  };
  // The pair is copied because toCosObj changes the value it is called on, and the rows are const.
  for (auto [value, expected] : rows) {
    EXPECT_EQ(SyntaxOf(value.toCosObj(objects_)), expected) << expected;
  }

  CAgg map;
  // Indexing a void value with a text key turns it into a map. The keys are put in as b, a and
  // come out in sorted order.
  map["b"] = CAgg(2);
  map["a"] = List({Text("x")});
  const CosObj dictionary = map.toCosObj(objects_);
  // A map becomes an indirect object of the target document.
  EXPECT_TRUE(HostObjects_IsIndirect(dictionary));
  EXPECT_EQ(SyntaxOf(dictionary), "<< /a [ (x) ] /b 2 >>");
}

TEST_F(ValueConversions, AFailedElementEndsTheArrayQuietly) {
  // The second element is a PDF object of another document, which an array cannot hold.
  const CosDoc other = HostObjects_NewDocument();
  CAgg foreign(HostObjects_NewArray(other, kIndirect));
  CAgg list = List({CAgg(1), foreign, CAgg(3)});
  // It is copied, being another document's; so make it fail by closing that document first.
  HostObjects_CloseDocument(other);
  // The array ends at the element that fails: 3 is lost as well, although it could be converted,
  // and the caller gets the shorter array without an error.
  EXPECT_EQ(SyntaxOf(list.toCosObj(objects_)), "[ 1 ]");
}

TEST_F(ValueConversions, PdfObjects) {
  const CosObj rect = Parse("[1 2 3 4]");
  // One number short. A fixed rectangle takes what is there and leaves the missing top at 0,
  // whereas a CFPRect needs all four and otherwise stays zero.
  const CosObj three = Parse("[1 2 3]");
  const CosObj dictionary = Parse("<< /A 1 /B (x) >>");
  // PDF reals round to the nearest int with halves going up, so 2.5 gives 3 and -2.5 gives -2,
  // unlike the cut applied to doubles. Reals also pass through 16.16 fixed point: 0.1 * 65536 is
  // 6553.6, stored as 6554, and 6554 / 65536 reads back as 0.100006104. A PDF string does not
  // count as a number, so (7) gives int 0 but str "7".
  Expect({
      {[&] { return CAgg(rect); }, {kFixedRect}, "rect ltrb 0x10000 0x40000 0x30000 0x20000"},
      {[&] { return CAgg(rect); }, {kCFPRect}, "cfprect lbrt 1 2 3 4"},
      {[&] { return CAgg(three); }, {kFixedRect}, "rect ltrb 0x10000 0 0x30000 0x20000"},
      {[&] { return CAgg(three); }, {kCFPRect}, "cfprect lbrt 0 0 0 0"},
      {[&] { return CAgg(rect); }, {kVector}, "[obj 1, obj 2, obj 3, obj 4]"},
      {[&] { return CAgg(rect); }, {kMap}, "{}"},
      {[&] { return CAgg(dictionary); }, {kVector}, "[]"},
      {[&] { return CAgg(dictionary); }, {kMap}, "{A: obj 1, B: obj (x)}"},
      {[&] { return CAgg(dictionary); }, {kQSAtomMap}, "atoms{A: obj 1, B: obj (x)}"},
      {[&] { return CAgg(Parse("2.5")); }, {kQSInt32}, "int 3"},
      {[&] { return CAgg(Parse("-2.5")); }, {kQSInt32}, "int -2"},
      {[&] { return CAgg(Parse("0.1")); }, {kDouble}, "double 0.100006104"},
      {[&] { return CAgg(Parse("7")); }, {kDouble}, "double 7"},
      {[&] { return CAgg(Parse("(7)")); }, {kQSInt32}, "int 0"},
      {[&] { return CAgg(Parse("(7)")); }, {kTZStr}, "str \"7\""},
      {[&] { return CAgg(Parse("/Nm")); }, {kQSAtom}, "atom /Nm"},
      {[&] { return CAgg(Parse("true")); }, {kQSBool}, "bool 1"},
      {[&] { return CAgg(Parse("[0 0.5 1]")); }, {kPDColorValueRec}, "color 1 0 0x8000 0x10000 0"},
      {[&] { return CAgg(Parse("(x)")); }, {kPDColorValueRec}, "color 0 0 0 0 0"},
      {[&] { return CAgg(Parse("[1 2 3 4]")); },
       {kFixedMatrix, kFixedPoint},
       "point 0x10000 0x20000"},
  });
  // The two middle numbers swap on reading just as they do on writing, so a range survives the way
  // through an array.
  CAgg range(rect);
  EXPECT_EQ(range.toPDTextSelectRangeRec(), (PDTextSelectRangeRec{1, 3, 2, 4}));
}

TEST_F(ValueConversions, ObjectsMoveIntoTheTargetDocumentOnlyWhenTheyMust) {
  const CosObj indirect = Parse("[1 2]");
  const CosObj own = HostObjects_GetRoot(objects_);
  CAgg mine(own);
  // An object that already belongs to the target document is handed back as it is, with no copy.
  EXPECT_EQ(mine.toCosObj(objects_), own);
  // This integer is made without a document, so the conversion has to give it one.
  CAgg scalar(HostObjects_NewInteger(nullptr, kDirect, 4));
  EXPECT_EQ(HostObjects_GetDocument(scalar.toCosObj(objects_)), objects_);

  const CosDoc other = HostObjects_NewDocument();
  CAgg moved(indirect);
  const CosObj copy = moved.toCosObj(other);
  EXPECT_EQ(HostObjects_GetDocument(copy), other);
  EXPECT_EQ(SyntaxOf(copy), "[ 1 2 ]");

  // The copy belongs to this document, so closing must wait until the last check that uses it.
  HostObjects_CloseDocument(other);
}

TEST_F(ValueConversions, Colors) {
  // Returns a factory that holds its own copy of the elements, because the row runs it after this
  // call has returned.
  const auto color = [](const std::vector<CAgg>& elements) {
    return [elements] { return List(elements); };
  };
  // The first element names the colour space, by text or by int, and the rest are its components.
  // The int 3 names no usable space and gives 127 with zero components. Four doubles of 1.0 do not
  // make a four-component colour: the first one is spent on the space, names none, and so leaves
  // space 0 with three components.
  Expect({
      {color({Text("RGB"), CAgg(1.0), CAgg(0.5), CAgg(0.0)}),
       {kPDColorValueRec},
       "color 1 0x10000 0x8000 0 0"},
      {color({CAgg(2), CAgg(0.0), CAgg(0.0), CAgg(0.0), CAgg(1.0)}),
       {kPDColorValueRec},
       "color 2 0 0 0 0x10000"},
      {color({CAgg(3)}), {kPDColorValueRec}, "color 127 0 0 0 0"},
      {color({Text("Gray"), CAgg(0.5)}), {kPDColorValueRec}, "color 0 0x8000 0 0 0"},
      // A number arrives as a double, which prefers to be a text.
      {color({CAgg(1.0), CAgg(1.0), CAgg(1.0), CAgg(1.0)}),
       {kPDColorValueRec},
       "color 0 0x10000 0x10000 0x10000 0"},
      {color({}), {kPDColorValueRec}, "color 0 0 0 0 0"},
      {[] {
         // The list starts with the name of the space, followed by as many doubles as the space
         // has components; 0x8000 / 0x10000 gives 0.5.
         return CAgg(PDColorValueRec{PDColorSpace::kCMYK, {0, kFixedOne, 0, 0x8000}});
       },
       {kVector},
       "[str \"CMYK\", double 0, double 1, double 0, double 0.5]"},
      {[] { return CAgg(PDColorValueRec{PDColorSpace::kNone}); }, {kVector}, "[str \"T\"]"},
  });
  const PDColorValueRec rgb{PDColorSpace::kRGB, {kFixedOne, 0x8000, 0, 0}};
  CAgg there(rgb);
  // Converts in place, so the next line has to rebuild the colour from the list. One half is exact
  // in both forms, so nothing is lost.
  there.toVector();
  EXPECT_EQ(there.toPDColorValueRec(), rgb);
}

TEST_F(ValueConversions, Geometry) {
  Expect({
      {[] {
         // A rectangle becomes its centre, rounded down in raw units: (0 + 5) / 2 gives 2 and (10
         // + 0) / 2 gives 5.
         return CAgg(QSFixedRect{0, 10, 5, 0});
       },
       {kFixedPoint},
       "point 0x2 0x5"},
      {[] {
         // The sum of the two sides does not fit in 32 bits. The centre must still be INT32_MAX,
         // so a plain 32-bit sum would break this row.
         return CAgg(QSFixedRect{INT32_MAX, 0, INT32_MAX, 0});
       },
       {kFixedPoint},
       "point 0x7fffffff 0"},
      {[] {
         // Lists use the order of PDF arrays: left, bottom, right, top.
         return CAgg(QSFixedRect{kFixedOne, 2 * kFixedOne, 3 * kFixedOne, 0});
       },
       {kVector},
       "[double 1, double 0, double 3, double 2]"},
      {[] {
         return CAgg(QSFixedRect{kFixedOne, 2 * kFixedOne, 3 * kFixedOne, 0});
       },
       {kCFPRect},
       "cfprect lbrt 1 0 3 2"},
      {[] {
         // The smallest rectangle around the four points: x runs from -1 to 9 and y from 0 to 7.
         // The left side of -1 shows as 0xffffffff.
         return CAgg(QSFixedQuad{{0, 5}, {9, 7}, {-1, 1}, {3, 0}});
       },
       {kFixedRect},
       "rect ltrb 0xffffffff 0x7 0x9 0"},
      {[] {
         // A point becomes a rectangle of no size, with the point as both of its corners.
         return CAgg(QSFixedPoint{4, 6});
       },
       {kFixedRect},
       "rect ltrb 0x4 0x6 0x4 0x6"},
      {[] {
         return CAgg(CFPRect({1, 2}, {3, 4}));
       },
       {kFixedRect},
       "rect ltrb 0x10000 0x40000 0x30000 0x20000"},
      {[] {
         // Each element is converted to a number by itself, so the text "2" counts as 2. The third
         // element is beyond what a point needs and is ignored.
         return List({CAgg(1.0), Text("2"), Bool(true)});
       },
       {kFixedPoint},
       "point 0x10000 0x20000"},
      {[] {
         // As with PDF arrays, three numbers are too few for a CFPRect and give the zero
         // rectangle, not a partial one.
         return List({CAgg(1.0), CAgg(2.0), CAgg(3.0)});
       },
       {kCFPRect},
       "cfprect lbrt 0 0 0 0"},
  });
  // Missing elements come from the identity matrix and not from zero: only the first number is
  // replaced, and the fourth stays 1.
  CAgg matrix = List({CAgg(2.0)});
  EXPECT_EQ(matrix.toFixedMatrix(), (QSFixedMatrix{2 * kFixedOne, 0, 0, kFixedOne, 0, 0}));
}

TEST_F(ValueConversions, Containers) {
  const auto map = [](const std::vector<std::pair<const char*, CAgg>>& entries) {
    return [entries] {
      CAgg value;
      // Makes the value a map even when there are no entries to add; otherwise it would stay void.
      value.toMap();
      for (const auto& [key, entry] : entries) value[key] = entry;
      return value;
    };
  };
  // Keys become indices, and a key that is no number counts as 0. Taken in key order, "0" puts b
  // at 0, "1" puts a at 1, and "x" then overwrites b with c. Indices that no key names are filled
  // with void, so the key "2" alone gives three elements.
  Expect({
      {map({{"1", Text("a")}, {"0", Text("b")}, {"x", Text("c")}}),
       {kVector},
       R"([str "c", str "a"])"},
      {map({{"2", CAgg(1)}}), {kVector}, "[void, void, int 1]"},
      {map({{"b", CAgg(1)}, {"a", CAgg(2)}}), {kQSAtomMap}, "atoms{a: int 2, b: int 1}"},
      {[] {
         return List({CAgg(1), CAgg(2), CAgg(3)});
       },
       {kMap},
       "{0: int 1, 1: int 2, 2: int 3}"},
  });
  CAgg there = List({CAgg(1), CAgg(2), CAgg(3)});
  // The elements get the keys "0", "1" and "2", which is what lets the next line restore both
  // their places and their number.
  there.toMap();
  there.toVector();
  EXPECT_EQ(Describe(there), "[int 1, int 2, int 3]");
}

TEST_F(ValueConversions, ConvertingAwayAndMakingIndependent) {
  CAgg text = Text("x");
  // The value is not of a listed type, so it must stay as it is.
  text.convertAway({kQSStm});
  EXPECT_EQ(Describe(text), "str \"x\"");

  const CosObj array = Parse("[1]");
  CAgg list =
      List({CAgg(array), CAgg(Parse("(two)")), CAgg(HostUtility_OpenMemoryStream("ab", 2), 1)});
  // Works on the elements inside the list: PDF objects become shadows, and the stream is replaced
  // by the text read from it.
  list.makeIndependent();
  EXPECT_EQ(Describe(list), R"([shadow [ 1 ], shadow (two), str "ab"])");
}

TEST_F(ValueConversions, AShadowMovesOnlyIntoAnotherDocument) {
  const PDDoc first = HostDocument_NewDocument();
  const PDDoc second = HostDocument_NewDocument();
  const CosObj object = HostObjects_NewArray(HostDocument_GetCosDocument(first), kIndirect);

  CAgg shadow{CCosObjShadow(object)};
  // The object already lives in the requested document, so the same handle comes back.
  EXPECT_EQ(shadow.toCCosObjShadow(HostDocument_GetCosDocument(first)).getCosObj(), object);
  const CosObj moved = shadow.toCCosObjShadow(HostDocument_GetCosDocument(second)).getCosObj();
  EXPECT_NE(moved, object);
  EXPECT_EQ(HostObjects_GetDocument(moved), HostDocument_GetCosDocument(second));
  // The value itself now holds the moved object, so a later call without a document gives the new
  // one and not the original.
  EXPECT_EQ(shadow.toCosObj(), moved);

  HostDocument_ReleaseDocument(first);
  HostDocument_ReleaseDocument(second);
}

// Counts the page references that values take and give back through the host's table.
class PageReferences {
 public:
  // Copies the host's whole table first and then replaces two entries, so the other calls go on
  // working. Only one counter may exist at a time: a second would save the first one's table in
  // s_saved, and the first one's entries would then call themselves.
  PageReferences() : table_(*gHostDocumentHFT) {
    s_saved = gHostDocumentHFT;
    s_taken = s_given = 0;
    // The replacements capture nothing, so the counts and the saved table they need are static.
    table_.RetainPage = [](PDPage page) {
      ++s_taken;
      s_saved->RetainPage(page);
    };
    table_.ReleasePage = [](PDPage page) {
      // Releasing a null page is passed on but not counted, since no reference is given back.
      if (page) ++s_given;
      s_saved->ReleasePage(page);
    };
    gHostDocumentHFT = &table_;
  }
  // Values that hold pages must be gone by now, or their releases escape the count.
  ~PageReferences() { gHostDocumentHFT = s_saved; }
  // The host's global points at table_ inside this object, so a copy would not be the table in
  // use.
  PageReferences(const PageReferences&) = delete;
  PageReferences& operator=(const PageReferences&) = delete;

  static inline int s_taken = 0;
  static inline int s_given = 0;

 private:
  static inline const HostDocumentTable* s_saved = nullptr;
  HostDocumentTable table_;
};

// A new document of one page.
class PageValues : public ValueConversions {
 protected:
  // The page is given back before the document that it belongs to.
  ~PageValues() override {
    HostDocument_ReleasePage(page_);
    HostDocument_ReleaseDocument(doc_);
  }

  // Must stay declared before page_, whose initializer uses it.
  PDDoc doc_ = HostDocument_NewDocument();
  PDPage page_ = HostDocument_CreatePage(doc_, -1, QSFixedRect{0, 0, 612 << 16, 792 << 16});
};

TEST_F(PageValues, EveryCopyHoldsAReferenceUntilItLetsThePageGo) {
  {
    // Declared outside the inner block, so the values below are destroyed while the counting table
    // is still installed.
    const PageReferences references;
    {
      const CAgg value(page_);
      const CAgg copy = value;  // NOLINT(performance-unnecessary-copy-initialization)
      CAgg number = copy;
      // The page's number is read, and then the value lets its reference go at once: one is given
      // back here and the other two at the end of the block.
      number.convert(kQSInt32);
      EXPECT_EQ(Describe(number), "int 0");
      EXPECT_EQ(PageReferences::s_given, 1);
    }
    EXPECT_EQ(PageReferences::s_taken, 3);
    EXPECT_EQ(PageReferences::s_given, 3);
  }
}

// An annotation's page is the one that its "Page" entry names; its "P" entry is not read. Without a
// page, the number is -1.
TEST_F(PageValues, AnAnnotationsPageIsNamedByPage) {
  const CosObj pageObject = HostDocument_PageGetObject(page_);
  // Makes an annotation dictionary with the page under the given key and nothing else, so only
  // that key can lead to the page.
  const auto annotWith = [&](const char* key) {
    const CosObj annot = HostObjects_NewDict(HostDocument_GetCosDocument(doc_), kIndirect);
    HostObjects_DictPut(annot, HostKernel_AtomFromString(key), pageObject);
    CAgg value;
    value.become<kPDAnnot>(CAgg::Annot{HostDocument_AnnotFromObject(annot)});
    return value;
  };
  const struct {
    const char* key;
    std::string number;
  } cases[] = {{"Page", "int 0"}, {"P", "int -1"}};
  for (const auto& expected : cases) {
    CAgg value = annotWith(expected.key);
    // Goes through the page type first, so the number checked is that of the page which the
    // annotation led to.
    value.convert(kPDPage);
    value.convert(kQSInt32);
    EXPECT_EQ(Describe(value), expected.number) << expected.key;
  }
}

}  // namespace
