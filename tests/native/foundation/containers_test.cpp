// Property lists and pointer arrays.
#include <gtest/gtest.h>

#include "foundation/array.h"
#include "foundation/host_error.h"
#include "foundation/props.h"

namespace {

TEST(Props, KeysAreExactAndMarkedOnesAreReadWhole) {
  // The last two keys begin with the mark and have a zero byte before their letter. Read only up
  // to the first zero byte, they would be the same key. The literal's own terminator supplies the
  // second byte of their two-byte ending.
  const char* keys[] = {"bb", "a", "A", "", "ab", "\xFE\xFF\0a\0", "\xFE\xFF\0b\0"};
  Props props;
  for (const char*& key : keys) PropsSet(&props, key, nullptr);
  // Setting a key again replaces its value, so the size stays at the number of keys. Each value is
  // the address of its own slot, which shows up any mix-up between keys.
  for (const char*& key : keys) PropsSet(&props, key, &key);
  EXPECT_EQ(props.size(), std::size(keys));
  for (const char*& key : keys) EXPECT_EQ(PropsGet(&props, key), &key);

  EXPECT_TRUE(props.Remove("a"));
  EXPECT_FALSE(props.Remove("a"));
  EXPECT_EQ(props.Get("a"), nullptr);
  PropsSetVoid(&props, reinterpret_cast<void*>(0x10000001F), keys);
  // The key is made from the pointer's hexadecimal digits, lowest first, with "a" for 0 up to "p"
  // for 15: F gives "p", 1 gives "b", then six zeros and the 1 above 32 bits.
  EXPECT_EQ(props.Get("#pbaaaaaab"), keys);
}

TEST(Array, SortsAscendingAndRefusesToOverflow) {
  Array* array = ArrayNew();
  char b[] = "b", a[] = "a", c[] = "c";
  for (char* item : {b, a, c}) ArrayAddItem(array, item);
  ArraySort(array, ArrayCompareStrings, nullptr);
  EXPECT_EQ(ArrayGetItem(array, 0), a);
  // The array now holds b and c, so c has moved down to index 1.
  ArrayDeleteItem(array, 0);
  EXPECT_EQ(ArrayGetItemIndex(array, a), -1);
  EXPECT_EQ(ArrayGetItemIndex(array, c), 1);

  while (ArrayGetCount(array) < kMaxArrayItems) ArrayAddItem(array, a);
  EXPECT_EQ(CatchHostError([&] { ArrayAddItem(array, a); }), kErrorOutOfMemory);
  ArrayDelete(array);
}

}  // namespace
