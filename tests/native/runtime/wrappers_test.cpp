// The CTZ:: wrappers: ownership, conversions, property access and how they fail.
#include "native/runtime/runtime_test.h"
#include "plugin/scripts/evaluation.h"
#include "runtime/cpp/make.h"
#include "runtime/cpp/script.h"

namespace {

using CTZ::Context;
using CTZ::Object;
using CTZ::StackHandling;
using CTZ::Val;

// Drives the CTZ:: handles over a real context, with values made by Of or by the wrappers
// themselves, and compares the outcome with what a script sees. A failure inside a wrapper arrives
// in C++ as a thrown Val, which Thrown turns into a string. The functions in kMembers go the other
// way: they are called from a script and let their C++ exceptions travel back into its catch.
class Wrappers : public RuntimeTest {
 protected:
  Val Of(const std::string& script) { return Val(ValueOf(script), /*adopt=*/false); }
};

constexpr char kInternal[] = "InternalError: C++ wrappers failure.";

template <class Work>
std::string Thrown(Work work) {
  try {
    work();
  } catch (const Val& thrown) {
    // The wrapper has to take the exception off the context before it throws; otherwise the same
    // failure would be reported twice.
    EXPECT_FALSE(TZIsExceptionPending(thrown.context()));
    // A Val can be thrown without a record, and then there is nothing to convert.
    return thrown.get() ? thrown.as<std::string>() : "no record";
  }
  return "nothing";
}

std::string Listed(const Val& value) {
  std::string list;
  for (const auto& [key, element] : value) {
    list += std::string(key) + '=' + std::string(element) + ' ';
  }
  return list;
}

TEST_F(Wrappers, ValuesKeepTheirTypes) {
  const Object all("Object", context_);
  all["a"] = true;
  all["b"] = QSBool{1};
  // Stored as a signed number this would read back as -1.
  all["c"] = 0xFFFFFFFFu;
  all["d"] = -1.5;
  // A null character pointer becomes the empty string, while the plain nullptr given to g becomes
  // null.
  all["e"] = static_cast<const char*>(nullptr);
  all["f"] = CQSText(u"€").get();
  all["g"] = nullptr;
  all["h"] = CTZ::newArray(context_);
  all["h"][0] = all["d"];
  all["f"] += CQSText(u"!").get();
  Context(context_).globalObject()["all"] = all;
  EXPECT_EQ(Eval("JSON.stringify(all)"),
            R"({"a":true,"b":true,"c":4294967295,"d":-1.5,"e":"","f":"€!","g":null,"h":[-1.5]})");

  EXPECT_EQ(all["c"].as<uint32_t>(), 0xFFFFFFFFu);
  EXPECT_EQ(all["f"]["length"].as<int32_t>(), 2);
  EXPECT_TRUE(all["f"].as<CTZ::SharedText>() == CQSText(u"€!").get());
  // A property that holds null is known; one that does not exist is not.
  EXPECT_TRUE(all["g"].Known());
  EXPECT_FALSE(all["absent"].Known());
}

TEST_F(Wrappers, AReferenceWritesThroughAndNeverGivesItsRecordAway) {
  const Val owner(context_);
  {
    CTZ::ValRef reference(owner);
    reference = Of("'\\ud800\\0x'");
    // Moving out of a reference must give `moved` a record of its own. If it took over the
    // owner's, the 1 would overwrite the text checked below.
    Val moved = std::move(reference);
    moved = 1;
    Val copied = owner;
    copied = 2;
  }
  EXPECT_EQ(owner.as<std::u16string>(), (std::u16string{0xD800, 0, 'x'}));
}

TEST_F(Wrappers, AnObjectLivesUntilItsLastHandleGoes) {
  static int destructed = 0;
  // The optional lets the test drop the last handle at a moment of its choosing.
  std::optional<Object> last;
  {
    Object first("Thing", context_);
    first.setDestructProc(
        [](TZObject, const char*, TZObject, TZVal) -> QSBool { return ++destructed; });
    Object second(context_);
    second = first;
    // Built from a mere reference, this handle must still keep the object alive by itself: the
    // others are gone when the block ends.
    last.emplace(CTZ::ObjectRef(second));
    const Object moved = std::move(first);
    const CTZ::ObjectRef borrowed(moved);
  }
  TZDoGC(context_);
  EXPECT_EQ(destructed, 0);
  EXPECT_TRUE(last->isNamed("Thing"));
  last.reset();
  TZDoGC(context_);
  EXPECT_EQ(destructed, 1);
}

TEST_F(Wrappers, Attributes) {
  Object object(Of("o = {a: 1, b: 2, c: 3}"));
  object.setReadOnly("a", true);
  object.setPermanent("b", true);
  object.setEnumerable("c", false);
  // Setting an attribute on a missing property must not fail, nor make the property read-only.
  object.setReadOnly("absent", true);
  EXPECT_TRUE(object.isReadOnly("a"));
  EXPECT_FALSE(object.isReadOnly("absent"));
  // The write to a is ignored, b survives the delete, and c stays out of the JSON because it is
  // not enumerable.
  EXPECT_EQ(Eval("o.a = 9; delete o.b; JSON.stringify(o)"), R"({"a":1,"b":2})");
}

TEST_F(Wrappers, Iteration) {
  EXPECT_EQ(Listed(Of("[7, 'x']")), "0=7 1=x ");
  // The keys come back sorted, although the script defines b first. The last key begins with the
  // characters of a byte order mark and must come through unchanged.
  EXPECT_EQ(Listed(Of("({b: 1, 'þÿ€': 3, a: 2})")), "a=2 b=1 þÿ€=3 ");
  EXPECT_EQ(Thrown([&] { Listed(Of("5")); }), kInternal);
}

TEST_F(Wrappers, Calls) {
  const Val object = Of("({'€'(...all) { return event.type + ':' + all.join('|') }})");
  // With a document event already on the stack, a plain call shows the External event, while a
  // direct one runs under this Doc event.
  const PushedEvent outer(NewEvent(context_, kDocOpen));
  EXPECT_EQ(object["€"](1, "b", Of("[2, 3]")).as<std::string>(), "External:1|b|2,3");
  EXPECT_EQ(object["€"].call(StackHandling::kDirect).as<std::string>(), "Doc:");
  // apply spreads the array into two arguments, giving 2|3; the plain call above passed it as one,
  // giving 2,3.
  EXPECT_EQ(object["€"].apply(StackHandling::kDirect, Of("[2, 3]")).as<std::string>(), "Doc:2|3");
}

TEST_F(Wrappers, FailuresAreThrownAndLeaveNothingPending) {
  // Each trap throws a different word, so the caught text tells which one ran.
  const Val hostile = Of(R"(({get a() { throw 'get' }, set a(_) { throw 'set' }, b: 1,
                              f() { throw 'call' }, valueOf() { throw 'number' }}))");
  EXPECT_EQ(Thrown([&] { hostile["a"].read(); }), "get");
  EXPECT_EQ(Thrown([&] { hostile["a"] = 1; }), "set");
  EXPECT_EQ(Thrown([&] { hostile["f"](); }), "call");
  // The event of the failed call must be off the stack again.
  EXPECT_EQ(TZEventStackGetTop(), nullptr);
  EXPECT_EQ(Thrown([&] { hostile.as<double>(); }), "number");
  EXPECT_TRUE(Thrown([&] { hostile["b"](); }).starts_with("TypeError"));
  // Known swallows what the getter throws and answers false.
  EXPECT_FALSE(hostile["a"].Known());
  EXPECT_FALSE(TZIsExceptionPending(context_));

  EXPECT_EQ(Thrown([&] { hostile["absent"]["x"]; }), kInternal);
  EXPECT_EQ(Thrown([&] { Object{context_}["x"].read(); }), kInternal);
  EXPECT_EQ(Thrown([&] { CTZ::Bridged(context_, [] { RaiseHostError(2); }); }), kInternal);
  // Without a context no value can be made to carry the error, so the Val is thrown empty.
  EXPECT_EQ(Thrown([&] { Context{TZContext()}; }), "no record");
}

TEST_F(Wrappers, Scripts) {
  const Context context(context_);
  const Object scope(Of("({n: 20})"));
  Val result(context);
  const CTZ::Script failing(context, "throw n", "failing", 1);
  // This form throws the script's exception and leaves the context clear. execute, below, returns
  // false and leaves it pending for popException.
  EXPECT_EQ(Thrown([&] { failing.execute_thowable(result, scope, false); }), "20");
  EXPECT_FALSE(context.hasException());

  EXPECT_FALSE(failing.execute(result, scope, false));
  EXPECT_TRUE(context.hasException());
  EXPECT_EQ(context.popException().as<int32_t>(), 20);

  // One that nobody popped is not blamed on later work.
  failing.execute(result, scope, false);
  CTZ::Script(context, CQSText(u"n + 1").get(), "sum", 1).execute_thowable(result, scope, false);
  EXPECT_EQ(result.as<int32_t>(), 21);
}

// The getter of the script's object throws while this C++ function is on the stack. Given null
// instead of an object, the read itself fails.
void ReadA(Call& call) { Object(call.arguments())[0]["a"].read(); }
void ThrowNoRecord(Call&) { CTZ::throwInternalException(nullptr); }
void Raise(Call&) { RaiseHostError(0x400007); }
void Help(Call& call) {
  int32_t number = 0;
  call.Parse(Required("n", number));
}
constexpr Member kMembers[] = {Method<ReadA>("readA"), Method<ThrowNoRecord>("noRecord"),
                               Method<Raise>("raise"), Method<Help>("help")};

TEST_F(Wrappers, AThrownValReachesTheScript) {
  AddMembers(global_, kMembers);
  // The comparison by identity shows that the very object thrown by the getter comes back, not a
  // copy or its text.
  Expect(
      {{"var mine = {}; try { readA({get a() { throw mine }}) } catch (e) { e === mine }", "true"},
       {"try { readA(null) } catch (e) { e.name }", "InternalError"},
       {"try { noRecord() } catch (e) { e.name }", "GeneralError"}});
  EXPECT_EQ(GetQorvelErrorCodeFromVal(Of("try { raise() } catch (e) { e }")), 0x400007);
  EXPECT_EQ(GetQorvelErrorCodeFromVal(Of("try { help(qorvhelp) } catch (e) { e }")), 1);
}

TEST_F(Wrappers, AStoppedRunStaysStopped) {
  const ScopedValue started(g_bAppInited, true);
  AddMembers(global_, kMembers);
  // The endless loop runs in a getter under readA, so the stop has to pass through C++ frames. The
  // script's catch must not get hold of it there.
  const TZScript script =
      TZScriptCreate(context_, kTemporary,
                     "try { readA({get a() { for (;;); }}) } catch (e) { caught = e }", "", 1);
  EXPECT_FALSE(TZExecScriptWithTime(TZExecCreate(global_, kTemporary), script, nullptr, 0, true));
  EXPECT_EQ(Eval("typeof caught"), "undefined");
}

TEST_F(Wrappers, NewValues) {
  // The array holds the constructor's arguments, so this is new Array(3), of length 3; passed as a
  // single argument it would give length 1.
  EXPECT_EQ(CTZ::newObject(context_, "Array", Of("[3]")).len(), 3u);
  EXPECT_EQ(Thrown([&] { CTZ::newObject(context_, "Array", Val(context_)); }), kInternal);
  EXPECT_EQ(std::string(CTZ::errorObject(global_, "print", "RangeError", "No.")),
            "RangeError: No.");
}

TEST_F(Wrappers, OnlyTheOwningHandleEndsAContext) {
  static bool ended = false;
  Context holder(context_);
  {
    Context made = Context::CreateTempContext(false, false, false);
    Object(made.globalObject())
        .setDestructProc(
            [](TZObject, const char*, TZObject, TZVal) -> QSBool { return ended = true; });
    { const Context copy = made; }
    // The swap hands the owning handle to `holder`, and `made` leaves the block with the borrowed
    // context_, which its end must not destroy.
    holder.Swap(made);
  }
  TZDoGC(context_);
  EXPECT_FALSE(ended);
  // Assigning a borrowed context drops the owned one, and only now may its global object be
  // destructed.
  holder = context_;
  TZDoGC(context_);
  EXPECT_TRUE(ended);
}

}  // namespace
