// Tagged containers: key order and identity, entries, the flat form, groups and set operations.
#include <gtest/gtest.h>

#include "native/hostdata/values.h"
#include "tezra/host/kernel.h"

namespace {

using enum CAgg::CAggType;

// Builds tagged maps, atom maps and vectors, changes them in place and compares the text that
// Describe gives, which shows the kind of container, the order of its keys and the type of each
// value. Some operations turn one kind into another, so the braces and brackets in the expected
// text matter as much as the values.
class TaggedContainers : public ValueTest {
 protected:
  // A map from "key=int" pairs, as in {"a=1", "b=2"}.
  static CAgg MapOf(std::initializer_list<std::pair<const char*, int>> entries) {
    CAgg map;
    // Made a map first, so that an empty list of entries gives one too.
    map.toMap();
    for (const auto& [key, number] : entries) map[key] = CAgg(number);
    return map;
  }
};

TEST_F(TaggedContainers, NumericKeysComeFirstAndMeanTheirValue) {
  // By value 9 comes before 10, though as text "10" would be first; the names follow in their own
  // order.
  CAgg map = MapOf({{"10", 1}, {"9", 2}, {"b", 3}, {"a", 4}});
  EXPECT_EQ(Describe(map), "{9: int 2, 10: int 1, a: int 4, b: int 3}");

  // The same key as "7", since a numeric key is its value and not its spelling.
  map["07"] = CAgg(7);
  EXPECT_EQ(Describe(map["7"]), "int 7");
  EXPECT_TRUE(map.has("7"));
  EXPECT_TRUE(map.has(HostKernel_AtomFromString("a")));
  EXPECT_FALSE(map.has("c"));
}

TEST_F(TaggedContainers, KeyTestsNeitherConvertNorInsert) {
  CAgg vector;
  // Writing past the end fills the places before it with voids.
  vector[3] = CAgg(1);
  EXPECT_EQ(Describe(vector), "[void, void, void, int 1]");
  EXPECT_FALSE(vector.has("0"));
  EXPECT_EQ(vector.getType(), kVector);
  CAgg text = Text("a");
  EXPECT_FALSE(text.has("a"));
  EXPECT_EQ(text.getType(), kTZStr);

  CAgg atoms;
  atoms.toQSAtomMap();
  QSAtom absent = kNullAtom;
  EXPECT_FALSE(atoms.has("NoAtomHasThisName"));
  // Asked after has(), to show that the test for a key didn't create an atom of that name.
  EXPECT_FALSE(HostKernel_AtomExistsForString("NoAtomHasThisName", &absent));

  atoms[HostKernel_AtomFromString("k")].become<kQSAtom>(HostKernel_AtomFromString("v"));
  EXPECT_TRUE(
      atoms.hasSameAtomValue(HostKernel_AtomFromString("k"), HostKernel_AtomFromString("v")));
  EXPECT_FALSE(
      atoms.hasSameAtomValue(HostKernel_AtomFromString("k"), HostKernel_AtomFromString("w")));
}

TEST_F(TaggedContainers, RemovingTurnsAVectorIntoAMap) {
  CAgg vector;
  vector[1] = CAgg(2);
  // Key 1 keeps its number, which a vector closing the gap could not do.
  vector.remove(CTZStr("0", TZEncoding::kPdfDoc));
  EXPECT_EQ(Describe(vector), "{1: int 2}");
}

TEST_F(TaggedContainers, TheFlatForm) {
  CAgg map = MapOf({{"a", 1}, {"b", 2}});
  map.map2VectorPERLStyle();
  EXPECT_EQ(Describe(map), R"([str "a", int 1, str "b", int 2])");

  // A fifth element without a partner: the way back to a map drops it.
  map.toVector().push_back(Text("c"));
  map.vector2MapPERLStyle();
  EXPECT_EQ(Describe(map), "{a: int 1, b: int 2}");

  CAgg twice;
  twice[0] = Text("a");
  twice[1] = CAgg(1);
  twice[2] = Text("a");
  twice[3] = CAgg(2);
  // Copied before the conversion, which works in place. Of two equal keys the later value stays,
  // in both kinds of map.
  CAgg atoms = twice;
  twice.vector2MapPERLStyle();
  EXPECT_EQ(Describe(twice), "{a: int 2}");
  atoms.vector2QSAtomMapPERLStyle();
  EXPECT_EQ(Describe(atoms), "atoms{a: int 2}");
}

TEST_F(TaggedContainers, GroupsAndBack) {
  CAgg five;
  for (int i = 0; i < 5; ++i) five[i] = CAgg(i);
  // Five values in groups of two leave a last group of one.
  five.splitVector(2);
  EXPECT_EQ(Describe(five), "[[int 0, int 1], [int 2, int 3], [int 4]]");
  five.joinVector();
  EXPECT_EQ(Describe(five), "[int 0, int 1, int 2, int 3, int 4]");

  CAgg array(Parse("[1 2 3]"));
  array.splitVector(2);
  EXPECT_EQ(Describe(array), "[[obj 1, obj 2], [obj 3]]");
  CAgg groups;
  // One group is a PDF array and the other a vector; joining takes the elements of both.
  groups[0] = CAgg(Parse("[1 2]"));
  groups[1][0] = CAgg(3);
  groups.joinVector();
  EXPECT_EQ(Describe(groups), "[obj 1, obj 2, int 3]");

  CAgg empty;
  empty.splitVector(3);
  EXPECT_EQ(Describe(empty), "[]");
}

TEST_F(TaggedContainers, SetOperations) {
  CAgg map = MapOf({{"x", 1}});
  // On an equal key the argument's value wins. The temporary map lives until the call is over.
  map.combine(*MapOf({{"x", 2}, {"y", 3}}).toMapPtr(), false);
  EXPECT_EQ(Describe(map), "{x: int 2, y: int 3}");

  const auto nested = [](const char* key, int number) {
    CAgg outer;
    outer["m"] = MapOf({{key, number}});
    return outer;
  };
  CAgg deep = nested("p", 1);
  CAgg other = nested("q", 2);
  // The deep form merges the two maps under "m"; the shallow one below replaces the first by the
  // second.
  deep.combine(other, true);
  EXPECT_EQ(Describe(deep), "{m: {p: int 1, q: int 2}}");
  CAgg shallow = nested("p", 1);
  shallow.combine(other, false);
  EXPECT_EQ(Describe(shallow), "{m: {q: int 2}}");

  CAgg both = MapOf({{"a", 1}, {"b", 2}});
  CAgg third = MapOf({{"a", 1}, {"b", 3}});
  // Key and value must both agree: b is 2 here and 3 there, so it goes.
  both.intersect(third);
  EXPECT_EQ(Describe(both), "{a: int 1}");

  CAgg rest = MapOf({{"a", 1}, {"b", 2}});
  CAgg first = MapOf({{"a", 1}});
  rest.difference(first, false);
  EXPECT_EQ(Describe(rest), "{b: int 2}");
  CAgg gone = nested("p", 1);
  CAgg same = nested("p", 1);
  // Taking "p" away empties the inner map, and then "m" goes as well instead of staying with an
  // empty map.
  gone.difference(same, true);
  EXPECT_EQ(Describe(gone), "{}");
}

}  // namespace
