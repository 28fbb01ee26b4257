// The numbers that handles give objects: each object keeps its own while others come and go.
#include <gmock/gmock.h>

#include <qpdf/QPDF.hh>
#include <vector>

#include "pdf/object_table.h"

namespace {

// Many objects, forgotten in an order that frees slots in the middle of runs of others, so that
// every object left must still be found by its address and by its id.
TEST(ObjectTable, KeepsEveryNumberWhileOthersAreForgotten) {
  QPDF pdf;
  pdf.emptyPDF();
  host::ObjectTable table;
  std::vector<QPDFObjectHandle> objects;
  std::vector<uint32_t> numbers;
  for (int i = 0; i < 5000; ++i) {
    QPDFObjectHandle object = QPDFObjectHandle::newInteger(i);
    if (i % 3 == 0) {
      object = pdf.makeIndirectObject(object);
      numbers.push_back(table.NumberOf(object.getObjGen(), object));
    } else {
      numbers.push_back(table.NumberOf(object));
    }
    objects.push_back(object);
  }
  for (size_t i = 0; i < objects.size(); i += 1 + i % 5) table.Forget(numbers[i]);

  for (size_t i = 0, forgotten = 0; i < objects.size(); ++i) {
    const bool gone = i == forgotten;
    if (gone) forgotten += 1 + forgotten % 5;
    SCOPED_TRACE(i);
    EXPECT_EQ(table.Find(numbers[i]) == nullptr, gone);
    EXPECT_EQ(table.Find(objects[i]) == nullptr, gone);
    if (objects[i].isIndirect()) {
      EXPECT_EQ(table.NumberOf(objects[i].getObjGen()), gone ? 0 : numbers[i]);
    }
    if (gone) continue;
    EXPECT_EQ(table.NumberOf(objects[i]), numbers[i]);
    EXPECT_EQ(table.Find(numbers[i])->object.getIntValue(), static_cast<int64_t>(i));
  }
  // A forgotten object that comes back gets a new number, and none is given twice.
  const uint32_t again = table.NumberOf(objects[0]);
  EXPECT_GT(again, numbers.back());
  EXPECT_EQ(table.NumberOf(objects[0]), again);
}

}  // namespace
