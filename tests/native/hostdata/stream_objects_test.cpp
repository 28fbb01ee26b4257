// Stream objects, script objects as streams, and the one-object file.
#include "hostdata/streams/stream_objects.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "foundation/host_error.h"
#include "foundation/stream.h"
#include "hostdata/streams/object_file.h"
#include "native/hostdata/values.h"
#include "native/runtime/runtime_test.h"
#include "runtime/typed_values.h"
#include "tezra/host/document.h"
#include "tezra/host/utility.h"

namespace {

// Exercises streams that scripts read and write as hexadecimal text, in both directions between
// native streams and script objects. Each test starts with a "source" of three bytes and a "sink"
// that appends to written_ while room_ lasts. Later tests turn script objects into native streams
// and send PDF objects through streams in the one-object format. Streams are used up by reading,
// so the order of the expressions matters.
class StreamObjects : public RuntimeTest {
 protected:
  StreamObjects() {
    DefineProperty(global_, "source",
                   QSStmToTZObject(context_, kTemporary,
                                   HostUtility_OpenMemoryStream("\x48\x69\xFF", 3), true));
    // The callback captures nothing, as a plain function pointer requires, and reaches the fixture
    // through the data argument. Taking fewer bytes than offered imitates a full target.
    const QSStm sink = HostUtility_NewProcWriteStream(
        [](const char* bytes, size_t size, void* data) {
          auto& self = *static_cast<StreamObjects*>(data);
          const size_t taken = std::min(size, self.room_);
          self.written_.append(bytes, taken);
          self.room_ -= taken;
          return taken;
        },
        nullptr, this);
    DefineProperty(global_, "sink", QSStmToTZObject(context_, kTemporary, sink, true));
  }

  std::string written_;
  size_t room_ = 100;
};

TEST_F(StreamObjects, ReadAndWriteHexadecimalText) {
  // Counts are in bytes, two digits each. Spaces and line breaks between digits are skipped, a
  // last single digit is dropped, so 'abc' writes AB, and text without digits writes nothing.
  Expect({
      {"source.read(1)", "48"},
      {"source.read()", "69ff"},
      {"source.read()", ""},
      {"source.read(-5)", ""},
      {"sink.write('0A 0b\\n0C')", "3"},
      {"sink.write('abc')", "1"},
      {"sink.write('')", "0"},
      {"sink.write('xyz')", "0"},
      {"try { sink.write() } catch (e) { e.name }", "MissingArgError"},
  });
  EXPECT_EQ(written_, "\x0A\x0B\x0C\xAB");
  // With no room left the sink takes 0 of 1 byte, and the script sees this as an exception instead
  // of a smaller count.
  room_ = 0;
  Expect({{"try { sink.write('01') } catch (e) { e.name }", "GeneralError"}});
}

TEST_F(StreamObjects, AHugeCountGivesWhatTheStreamHolds) {
  // The digits for this many bytes would not even be countable in a signed 32-bit integer, so the
  // result has to be sized by what is read.
  Expect({{"source.read(2147483647)", "4869ff"}});
}

TEST_F(StreamObjects, ClosedElsewhere) {
  const TZObject source = ObjectOf("source");
  // Starts as true so that the false below must come from the call: the stream still belongs to
  // the script object, and the caller only borrows it.
  QSBool mustClose = true;
  const QSStm stream = TZObjectToRdQSStm(source, &mustClose);
  EXPECT_FALSE(mustClose);
  EXPECT_FALSE(TZObjectStreamShouldClose(source));
  HostUtility_CloseStream(stream);
  // The object has to be told, since it would otherwise go on using a closed stream; afterwards it
  // reads as empty.
  TZObjectQSStmGotClosed(source);
  Expect({{"source.read()", ""}, {"sink.write('00') + source.write('00')", "1"}});
}

TEST_F(StreamObjects, ScriptObjectsServeAsStreams) {
  const TZObject reader =
      ObjectOf("({parts: ['48656c', '6c6f', ''], read(n) { return this.parts.shift() }})");
  EXPECT_TRUE(TZObjectStreamShouldClose(reader));
  QSBool mustClose = false;
  const OwnedStream stream(TZObjectToRdQSStm(reader, &mustClose));
  EXPECT_TRUE(mustClose);
  EXPECT_EQ(ReadAll(stream.get()), "Hello");

  // The flag may be left out by passing null. A read that returns a number instead of text is a
  // host error.
  const OwnedStream failing(TZObjectToRdQSStm(ObjectOf("({read(n) { return 5 }})"), nullptr));
  char buffer[4];
  EXPECT_NE(CatchHostError([&] { HostUtility_ReadStream(buffer, 1, 4, failing.get()); }), kNoError);

  const TZObject writer =
      ObjectOf("this.got = ''; ({write(hex) { got += hex; return hex.length / 2 }})");
  const OwnedStream out(TZObjectToWrQSStm(writer, nullptr));
  // The two bytes reach the script as four digits, and its answer of 4 / 2 is the count reported.
  EXPECT_EQ(HostUtility_WriteStream("\x01\xFE", 1, 2, out.get()), 2u);
  EXPECT_EQ(Eval("got"), "01fe");
}

TEST_F(StreamObjects, OneObjectFilesCarryACopy) {
  const PDDoc doc = HostDocument_NewDocument();
  const CosDoc objects = HostDocument_GetCosDocument(doc);
  const CosObj object = HostObjects_NewDict(objects, kIndirect);
  HostObjects_DictPut(object, HostKernel_AtomFromString("K"),
                      HostObjects_NewInteger(objects, kDirect, 42));

  DefineProperty(global_, "file", CosObjToStreamTZObject(context_, kTemporary, object));
  EXPECT_EQ(Eval("file.read(8)"), "2543534f2d312e30");  // "%CSO-1.0"

  // The first stream has already given up its header, so a whole copy needs a new one.
  DefineProperty(global_, "again", CosObjToStreamTZObject(context_, kTemporary, object));
  const CosObj copy = StreamTZObjectToCosObj(ObjectOf("again"), objects);
  // The copy is a separate object even though it goes into the document it came from.
  EXPECT_NE(copy, object);
  EXPECT_EQ(SyntaxOf(copy), "<< /K 42 >>");
  Expect({{"again.read()", ""}});

  DefineProperty(global_, "writer", WrStreamToCosObjTZObjectCreate(context_, kTemporary));
  DefineProperty(global_, "third", CosObjToStreamTZObject(context_, kTemporary, object));
  // The script passes the file on piece by piece until an empty read. Once getCosObj has handed
  // over the object the writer is finished: it reads nothing, writes 0 bytes and gives undefined.
  Expect({{"var hex; while ((hex = third.read()) != '') writer.write(hex); "
           "var carried = writer.getCosObj(); '' + carried",
           "[object CosObjShadow]"},
          {"writer.read() + writer.write('00') + writer.getCosObj()", "0undefined"}});
  HostDocument_ReleaseDocument(doc);
}

}  // namespace
