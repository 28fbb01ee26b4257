// The helpers for terminated strings, memory and rounding.
#include "foundation/c_strings.h"

#include <gtest/gtest.h>

#include "foundation/host_error.h"
#include "foundation/rounding.h"
#include "tezra/unicode.h"

namespace {

TEST(CStrings, BoundedCopiesTerminateAndSplitNoCharacter) {
  char area[8];
  // The text has 2 + 3 + 3 = 8 bytes and the terminator needs one of the 8 in the area. The last
  // character would lose a byte, so it is left out whole and 5 bytes remain.
  EXPECT_STREQ(miStrncpy(area, "ab日本", 8), "ab日");
  // The result is the full length of 5, though only 3 bytes fit before the terminator. One of them
  // would be the first byte of a three-byte character, so just "ab" is kept.
  EXPECT_EQ(miSnprintf(area, 4, "%s", "ab日"), 5);
  EXPECT_STREQ(area, "ab");
  // The size counts the whole area, not the room left: "ab", two more bytes and the terminator
  // make 5. False tells that the text was cut.
  EXPECT_FALSE(miStrncat(area, "cdef", 5));
  EXPECT_STREQ(area, "abcd");

  // Marked text has two bytes for the mark, two for each unit and two for the terminator. Half of
  // the surrogate pair would fit into the 8 bytes, but the pair is dropped as a whole. The next
  // call then has room for "b" alone.
  miStrncpy(area, MarkedText(u"a😀").Terminated(), sizeof area);
  EXPECT_EQ(TerminatedBytes(area), MarkedText(u"a").Bytes());
  EXPECT_FALSE(miStrncat(area, MarkedText(u"bc").Terminated(), sizeof area));
  EXPECT_EQ(TerminatedBytes(area), MarkedText(u"ab").Bytes());
}

TEST(CStrings, CompareAndSearchBytesOrUnits) {
  const MarkedText lower(u"abĀb"), upper(u"ABĀB");
  EXPECT_EQ(miStrncmp("ABC", "abd", 2), 0);
  EXPECT_EQ(miStrcmp("ABC", "abc"), -1);
  EXPECT_EQ(miStrncmp(lower.Terminated(), upper.Terminated(), 4), 1);
  EXPECT_EQ(miStricmp(lower.Terminated(), upper.Terminated()), 0);
  // The mark takes bytes 0 and 1, so the fourth unit begins at byte 8.
  EXPECT_EQ(miStrrchr(lower.Terminated(), 'b'), lower.Terminated() + 8);
  // Case is ignored and matches do not overlap: bytes 0 to 1 and 2 to 3 match, and the last "a" is
  // left over.
  EXPECT_EQ(miCountStr("aAaAa", "aa"), 2u);
  EXPECT_EQ(std::u16string_view(miUCSStrrchr(u"😀a😀b", U'😀')), u"😀b");
}

TEST(CStrings, StripsWholeTextsAndKeepsTheMark) {
  // The length is beyond what a 16-bit count can hold.
  std::string spaces = std::string(70000, ' ') + "a b";
  EXPECT_TRUE(miStripAll(spaces.data()));
  EXPECT_STREQ(spaces.c_str(), "ab");

  // The ideographic space U+3000 goes like an ordinary one, while the full-width exclamation mark
  // stays. The copy is a host block, which HostBlock releases.
  const HostBlock<char> marked(miCopyStrImpl(MarkedText(u"\u3000a ！ ").Terminated()));
  EXPECT_TRUE(miStripAll(marked.get()));
  EXPECT_EQ(TerminatedBytes(marked.get()), MarkedText(u"a！").Bytes());
}

TEST(CStrings, ReplacesAndResolvesDots) {
  char area[8];
  miReplaceStr(area, "aXbx", "x", "--");
  EXPECT_STREQ(area, "a--b--");
  // Four replacements make 8 characters, which with the terminator are one more than the area
  // holds.
  EXPECT_EQ(CatchHostError([&] { miReplaceStr(area, "xxxx", "x", "--"); }), kErrorBadParameter);

  // The paths are resolved in place, hence the std::string copies. A ".." at the root has nothing
  // to remove and is dropped.
  for (auto [path, resolved] : {std::pair<std::string, const char*>{"/a/b/../../c", "/c"},
                                {"a/../c/././d", "c/d"},
                                {"/a/./../c", "/c"},
                                {"/../c", "/c"}}) {
    miSubstituteDots(path.data());
    EXPECT_STREQ(path.c_str(), resolved);
  }
}

TEST(CStrings, ExtractsEntriesAndDelimitedParts) {
  char out[4];
  // Markers match in either case, and the result points behind the end marker. The size of 3 does
  // not count the terminator, which is why out has 4 bytes.
  EXPECT_STREQ(miSnarf("x<B>abc</b>y", "<b>", "</b>", out, 3), "y");
  EXPECT_STREQ(out, "abc");
  // An empty start marker matches at once. After 3 bytes the output is full, and the result points
  // to where copying stopped, before the end marker.
  EXPECT_STREQ(miSnarf("abcde;", "", ";", out, 3), "de;");

  // Spaces around an entry are dropped, quotes protect a comma, and a backslash turns "n" into a
  // line feed and keeps a comma as text. In the last entry the backslash before "g" and the one at
  // the very end stay as they are.
  const char* list = R"( a\nb , "c,d",e\,f\g\)";
  size_t index = 0;
  EXPECT_STREQ(miSnarfEntry(list, &index, false).get(), "a\nb");
  EXPECT_STREQ(miSnarfEntry(list, &index, false).get(), "c,d");
  EXPECT_STREQ(miSnarfEntry(list, &index, true).get(), R"(e,f\g\)");
  // The index moves on with each call and ends on the terminator.
  EXPECT_EQ(list[index], 0);
}

TEST(Memory, OversizedRequestsFail) {
  // The product is 2 to the power of 32, which a 32-bit multiplication would turn into 0.
  EXPECT_EQ(QScalloc(0x10000, 0x10000), nullptr);
  EXPECT_EQ(CatchHostError([] { QSSureCalloc(SIZE_MAX, 2); }), kErrorOutOfMemory);
}

TEST(Rounding, HalvesGoTowardZeroAndExtremesSaturate) {
  // 2.5 lies exactly between two integers and goes to 2, while 2.51 goes to the nearer 3. The
  // negative values mirror this.
  for (const auto& [value, rounded] :
       {std::pair{2.5, 2}, {2.51, 3}, {-2.5, -2}, {-2.51, -3}, {1e10, INT32_MAX}}) {
    EXPECT_EQ(miRoundToInt(value), rounded);
  }
}

}  // namespace
