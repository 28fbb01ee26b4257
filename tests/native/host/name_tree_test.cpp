// Looking keys up in name trees: what it costs, and that damaged trees still answer.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "pdf/document.h"
#include "pdf/name_tree.h"
#include "pdf/objects.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"
#include "tezra/host/objects.h"

namespace {

class NameTrees : public testing::Test {
 protected:
  // The document's tree "Things", whose nodes are these kids of its root.
  PDNameTree Things(PdfBuilder& pdf, const std::vector<std::string>& kids) {
    std::string references;
    for (const std::string& kid : kids) references += pdf.AddObject(kid) + " ";
    pdf.Names("/Things << /Kids [" + references + "] >>").Write(folder_ / "a.pdf");
    doc_ = host::OpenDocument(folder_ / "a.pdf", PasswordPrompt::kNever);
    return HostDocument_GetNameTree(doc_, HostKernel_AtomFromString("Things"));
  }

  void TearDown() override { host::CloseRemainingDocuments(); }

  TempFolder folder_;
  PDDoc doc_ = nullptr;
};

// The key's integer value; -1 when the tree has no such key.
int32_t Lookup(PDNameTree tree, const std::string& key) {
  CosObj value;
  if (!HostDocument_NameTreeGet(tree, key.data(), key.size(), &value)) return -1;
  return HostObjects_GetIntegerValue(value);
}

// A leaf that maps each key to its position in `keys`, plus `first`.
std::string Leaf(const std::vector<std::string>& keys, int first, const std::string& limits) {
  std::string names;
  for (const std::string& key : keys) names += "(" + key + ") " + std::to_string(first++) + " ";
  return "<< " + limits + " /Names [" + names + "] >>";
}

// The same, with limits that are its least and greatest keys.
std::string Bounded(const std::vector<std::string>& keys, int first) {
  const auto [least, greatest] = std::ranges::minmax(keys);
  return Leaf(keys, first, "/Limits [(" + least + ") (" + greatest + ")]");
}

TEST_F(NameTrees, LookingUpManyKeysReadsTheTreeOnceUntilTheDocumentChanges) {
  constexpr int kKeys = 3000;
  constexpr int kPerLeaf = 30;
  const auto key = [](int n) { return "k" + std::to_string(10000 + n); };
  std::vector<std::string> leaves;
  for (int first = 0; first < kKeys; first += kPerLeaf) {
    std::vector<std::string> keys;
    for (int n = first; n < first + kPerLeaf; ++n) keys.push_back(key(n));
    leaves.push_back(Bounded(keys, first));
  }
  PdfBuilder pdf;
  const PDNameTree tree = Things(pdf, leaves);

  uint64_t before = host::NameTreeReadings();
  const auto readings = [&] {
    return host::NameTreeReadings() - std::exchange(before, host::NameTreeReadings());
  };
  for (int n = 0; n < kKeys; ++n) ASSERT_EQ(Lookup(tree, key(n)), n);
  EXPECT_EQ(Lookup(tree, "k"), -1);
  EXPECT_EQ(readings(), 1);

  // A change that passes by the tree's own operations is seen all the same.
  const CosDoc objects = HostDocument_GetCosDocument(doc_);
  const CosObj firstLeaf =
      HostObjects_ArrayGet(HostObjects_DictGet(tree, HostKernel_AtomFromString("Kids")), 0);
  HostObjects_ArrayPut(HostObjects_DictGet(firstLeaf, HostKernel_AtomFromString("Names")), 1,
                       HostObjects_NewInteger(objects, kDirect, -7));
  EXPECT_EQ(Lookup(tree, key(0)), -7);
  EXPECT_EQ(Lookup(tree, key(kKeys - 1)), kKeys - 1);
  EXPECT_EQ(readings(), 1);

  HostDocument_NameTreePut(tree, HostObjects_NewString(objects, kDirect, "k", 1),
                           HostObjects_NewInteger(objects, kDirect, 5));
  readings();
  EXPECT_EQ(Lookup(tree, "k"), 5);
  EXPECT_EQ(Lookup(tree, key(1)), 1);
  EXPECT_EQ(readings(), 1);
}

// Other writers' trees are not always in order, nor their limits true. Each tree here also has a
// last leaf with a second "a", which does not count, and an "e".
TEST_F(NameTrees, DamagedLimitsOrOrderStillFindEveryKey) {
  const struct {
    const char* damage;
    std::vector<std::string> kids;
    const char* values;  // Of "a" to "f".
  } kTrees[] = {
      {"no limits", {Leaf({"a", "b"}, 0, ""), Leaf({"c", "d"}, 2, "")}, "0 1 2 3 11 -1"},
      {"limits that leave keys out",
       {Leaf({"a", "b"}, 0, "/Limits [(b) (b)]"), Leaf({"c", "d"}, 2, "/Limits [(x) (z)]")},
       "0 1 2 3 11 -1"},
      {"limits of the wrong kind",
       {Leaf({"a", "b"}, 0, "/Limits (a)"), Leaf({"c", "d"}, 2, "/Limits [1 2 3]")},
       "0 1 2 3 11 -1"},
      {"keys out of order", {Bounded({"d", "a"}, 0), Bounded({"c", "b"}, 2)}, "1 3 2 0 11 -1"},
      {"leaves out of order", {Bounded({"c", "d"}, 0), Bounded({"a", "b"}, 2)}, "2 3 0 1 11 -1"},
  };
  for (const auto& [damage, kids, values] : kTrees) {
    PdfBuilder pdf;
    std::vector<std::string> all = kids;
    all.push_back(Bounded({"a", "e"}, 10));
    const PDNameTree tree = Things(pdf, all);
    std::string found;
    for (const char* key : {"a", "b", "c", "d", "e", "f"}) {
      found += (found.empty() ? "" : " ") + std::to_string(Lookup(tree, key));
    }
    EXPECT_EQ(found, values) << damage;
    host::CloseRemainingDocuments();
  }
}

// What is wrong with the shape of a tree below `node`, which is `depth` levels down: a node that
// holds more than 32 entries or 128 kids, limits that are not its first and last keys, or leaves at
// different depths. Its keys go to `keys` in the order of its nodes, and the depth of its leaves
// to `leafDepth`.
std::string ShapeBelow(QPDFObjectHandle node, int depth, std::vector<std::string>& keys,
                       int& leafDepth) {
  std::string shape;
  const size_t first = keys.size();
  if (node.hasKey("/Kids")) {
    std::vector<QPDFObjectHandle> kids = node.getKey("/Kids").getArrayAsVector();
    if (kids.size() > 128) shape += " too many kids";
    for (QPDFObjectHandle& kid : kids) shape += ShapeBelow(kid, depth + 1, keys, leafDepth);
  } else {
    std::vector<QPDFObjectHandle> names = node.getKey("/Names").getArrayAsVector();
    if (names.size() > 64) shape += " too long";
    for (size_t i = 0; i < names.size(); i += 2) keys.push_back(names[i].getStringValue());
    if (leafDepth < 0) leafDepth = depth;
    if (leafDepth != depth) shape += " uneven";
  }
  if (depth == 0) return shape;
  QPDFObjectHandle limits = node.getKey("/Limits");
  if (keys.size() == first || !limits.isArray() ||
      limits.getArrayItem(0).getStringValue() != keys[first] ||
      limits.getArrayItem(1).getStringValue() != keys.back()) {
    shape += " wrong limits";
  }
  return shape;
}

std::string Shape(PDNameTree tree, std::vector<std::string>& keys) {
  int leafDepth = -1;
  return ShapeBelow(host::ObjectOf(tree), 0, keys, leafDepth);
}

// That the tree is of a sound shape, in order, and holds just the entries expected.
void ExpectHolds(PDNameTree tree, const std::map<std::string, int>& expected) {
  std::vector<std::string> keys;
  EXPECT_EQ(Shape(tree, keys), "");
  EXPECT_TRUE(std::ranges::is_sorted(keys));
  EXPECT_EQ(keys.size(), expected.size());
  for (const auto& [key, value] : expected) EXPECT_EQ(Lookup(tree, key), value) << key;
}

TEST_F(NameTrees, PutsAndRemovesEditATreeInOrderWhereTheyFallWithoutReadingItWhole) {
  PdfBuilder pdf;
  const PDNameTree tree = Things(pdf, {Bounded({"k1000", "k9000"}, 0)});
  const CosDoc objects = HostDocument_GetCosDocument(doc_);
  std::map<std::string, int> expected{{"k1000", 0}, {"k9000", 1}};
  uint64_t before = host::NameTreeReadings();
  for (int i = 0; i < 600; ++i) {
    const std::string key = "k" + std::to_string(2000 + i * 337 % 600);
    HostDocument_NameTreePut(tree, HostObjects_NewString(objects, kDirect, key.data(), key.size()),
                             HostObjects_NewInteger(objects, kDirect, i));
    expected[key] = i;
    if (i % 3 == 0) {
      const std::string gone = "k" + std::to_string(2000 + i * 7 % 600);
      HostDocument_NameTreeRemove(tree, gone.data(), gone.size());
      expected.erase(gone);
    }
  }
  EXPECT_EQ(host::NameTreeReadings(), before);

  ExpectHolds(tree, expected);
  for (const auto& [key, value] : expected)
    HostDocument_NameTreeRemove(tree, key.data(), key.size());
  std::vector<std::string> keys;
  EXPECT_EQ(Shape(tree, keys), "");
  EXPECT_TRUE(keys.empty());

  // The root, which now holds the entries itself, becomes leaves as it grows.
  before = host::NameTreeReadings();
  for (int i = 0; i < 100; ++i) {
    const std::string key = "k" + std::to_string(i * 37 % 100);
    HostDocument_NameTreePut(tree, HostObjects_NewString(objects, kDirect, key.data(), key.size()),
                             HostObjects_NewInteger(objects, kDirect, i));
  }
  EXPECT_EQ(Shape(tree, keys), "");
  EXPECT_TRUE(std::ranges::is_sorted(keys));
  EXPECT_EQ(keys.size(), 100);
  EXPECT_TRUE(host::ObjectOf(tree).hasKey("/Kids"));
  EXPECT_EQ(host::NameTreeReadings(), before);
}

// However many keys a tree takes, each node keeps a bounded number, under as many levels as it
// takes, so that a put touches a few nodes of a few dozen items. Removing them all leaves an empty
// tree.
TEST_F(NameTrees, ATreeThatGrowsLargeGrowsLevelsOfNodesOfBoundedSize) {
  PdfBuilder pdf;
  const PDNameTree tree = Things(pdf, {Bounded({"k0"}, 0)});
  const CosDoc objects = HostDocument_GetCosDocument(doc_);
  constexpr int kKeys = 6000;
  const auto key = [](int i) { return "k" + std::to_string(i * 337 % kKeys); };
  const uint64_t before = host::NameTreeReadings();
  for (int i = 0; i < kKeys; ++i) {
    const std::string text = key(i);
    HostDocument_NameTreePut(tree,
                             HostObjects_NewString(objects, kDirect, text.data(), text.size()),
                             HostObjects_NewInteger(objects, kDirect, i));
  }
  EXPECT_EQ(host::NameTreeReadings(), before);

  std::vector<std::string> keys;
  EXPECT_EQ(Shape(tree, keys), "");
  EXPECT_TRUE(std::ranges::is_sorted(keys));
  EXPECT_EQ(keys.size(), kKeys);
  int levels = 0;
  for (QPDFObjectHandle node = host::ObjectOf(tree); node.hasKey("/Kids");
       node = node.getKey("/Kids").getArrayItem(0)) {
    ++levels;
  }
  EXPECT_EQ(levels, 2);
  for (int i = 0; i < kKeys; i += 97) EXPECT_EQ(Lookup(tree, key(i)), i) << key(i);

  for (int i = 0; i < kKeys; ++i) {
    const std::string text = key(i * 7);
    HostDocument_NameTreeRemove(tree, text.data(), text.size());
  }
  keys.clear();
  EXPECT_EQ(Shape(tree, keys), "");
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(host::ObjectOf(tree).hasKey("/Kids"));
}

// Keys added one after another, as carried names are, each go where a walk from the root would
// put them, also where the key before them went into another leaf; a key that the tree has already
// keeps its value.
TEST_F(NameTrees, KeysAddedInARowGoWhereTheyBelong) {
  const auto key = [](int n) { return "k" + std::to_string(10000 + n); };
  PdfBuilder pdf;
  std::vector<std::string> leaves;
  std::map<std::string, int> expected;
  for (int first = 100; first < 1000; first += 100) {
    std::vector<std::string> keys;
    for (int n = first; n < first + 100; n += 10) {
      keys.push_back(key(n));
      expected[keys.back()] = first + std::ssize(keys) - 1;  // As Leaf numbers them.
    }
    leaves.push_back(Bounded(keys, first));
  }
  const PDNameTree tree = Things(pdf, leaves);
  const uint64_t before = host::NameTreeReadings();
  host::NameTreeAdder adder(host::CosDocOf(doc_).pdf(), host::ObjectOf(tree));
  // Runs in order that fall inside leaves, on their first and last keys, between and past them.
  const std::vector<int> runs[] = {
      {101, 105, 109, 110, 111, 185, 190, 195, 200, 205},
      {50, 60, 100, 990, 995, 1000, 1001},
      {302, 303, 304, 305, 306, 307, 308, 309, 312, 313, 314, 315, 316, 317, 318, 319, 322, 323,
       324, 325, 326, 327, 328, 329, 332, 333, 334, 335, 336, 337, 338, 339, 342, 343, 344, 345},
  };
  for (const auto& run : runs) {
    for (const int n : run) {
      const bool had = expected.contains(key(n));
      EXPECT_EQ(adder.Add(key(n), QPDFObjectHandle::newInteger(-n)), !had) << n;
      if (!had) expected[key(n)] = -n;
    }
  }
  EXPECT_EQ(host::NameTreeReadings(), before);
  ExpectHolds(tree, expected);
}

// A tree out of order is read whole and written anew, so that no key is lost and its keys come
// out in order.
TEST_F(NameTrees, APutIntoATreeOutOfOrderKeepsEveryKey) {
  const struct {
    const char* damage;
    std::vector<std::string> leaves;
    bool deep;  // Under a middle node whose limits are those of the first leaf.
    const char* key;
    const char* values;  // Of every key in order, with 9 for the one put.
  } kTrees[] = {
      {"leaves out of order",
       {Bounded({"d", "a"}, 0), Bounded({"c", "b"}, 2)},
       false,
       "bb",
       "13920"},
      {"a middle node whose limits leave out keys that its leaves hold",
       {Bounded({"a", "b"}, 3), Bounded({"c", "d"}, 1)},
       true,
       "bb",
       "34912"},
      {"leaves that overlap, and a key past them both",
       {Bounded({"a", "d"}, 0), Bounded({"b", "c"}, 2)},
       false,
       "z",
       "02319"},
  };
  for (const auto& [damage, leaves, deep, key, values] : kTrees) {
    PdfBuilder pdf;
    std::vector<std::string> kids = leaves;
    if (deep) {
      kids = {"<< /Limits [(a) (b)] /Kids [" + pdf.AddObject(kids[0]) + " " +
              pdf.AddObject(kids[1]) + "] >>"};
    }
    const PDNameTree tree = Things(pdf, kids);
    const CosDoc objects = HostDocument_GetCosDocument(doc_);
    HostDocument_NameTreePut(tree, HostObjects_NewString(objects, kDirect, key, std::strlen(key)),
                             HostObjects_NewInteger(objects, kDirect, 9));
    std::vector<std::string> keys;
    EXPECT_EQ(Shape(tree, keys), "") << damage;
    EXPECT_TRUE(std::ranges::is_sorted(keys)) << damage;
    std::string found;
    for (const std::string& each : keys) found += std::to_string(Lookup(tree, each));
    EXPECT_EQ(found, values) << damage;
    host::CloseRemainingDocuments();
  }
}

}  // namespace
