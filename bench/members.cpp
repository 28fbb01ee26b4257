// What a script pays for a native member, against the engine's own natives. The aim is at most
// 8 times as much.
#include "runtime/members.h"

#include "runtime/context.h"
#include "runtime/engine/records.h"
#include "script_loop.h"

namespace {

// Returns a constant, so that the time measured is that of reaching native code and coming back,
// not of work done there.
int32_t Answer(Call&) { return 42; }

int32_t Echo(Call& call) {
  int32_t number = 0;
  call.Parse(Required("nNumber", number));
  return number;
}

constexpr Member kMembers[] = {Getter<Answer>("value"), Method<Answer>("method"),
                               Method<Echo>("echo")};

// The same answer as a plain native of the engine, with no Call built for it. Returning true tells
// the engine that no exception is pending.
bool BareAnswer(JSContext*, unsigned argc, JS::Value* vp) {
  JS::CallArgsFromVp(argc, vp).rval().setInt32(42);
  return true;
}

TZObject NewBareObject(TZContext context) {
  const TZObject object = NewObject(context);
  // Rooted because defining a property can allocate and so start a collection, which may move the
  // object; the root keeps it alive and its pointer current.
  const JS::RootedObject face(engine::cx, engine::FaceOf(object));
  engine::Sure(JS_DefineProperty(engine::cx, face, "value", BareAnswer, nullptr, 0));
  engine::Sure(JS_DefineFunction(engine::cx, face, "method", BareAnswer, 0, 0));
  return object;
}

// Runs in a top-level scope as a document has, with the members on it and on `object`.
void Time(benchmark::State& state, const char* statement) {
  const TZContext context = TZGetPrivateContext();
  const TempScope temporaries(context);
  // The scope gets the members itself, so that a statement can reach them both through `this` and
  // by bare name, as the rows below compare.
  const TZObject scope =
      TZObjectCreateWithProto(context, kTemporary, "Scope", TZContextGetGlobalObject(context));
  TZObjectInitStandardClasses(context, scope);
  AddMembers(scope, kMembers);

  const TZObject object = NewObject(context, "Thing");
  AddMembers(object, kMembers);
  // Both objects are properties of the same scope, so the reference row pays for looking up its
  // object's name just as the measured row does.
  DefineProperty(scope, "object", object);
  DefineProperty(scope, "bare", NewBareObject(context));
  TimeStatement(state, scope, statement);
}

BENCHMARK_CAPTURE(Time, , "bare.value")->Name("getter/reference");
BENCHMARK_CAPTURE(Time, , "object.value")->Name("getter/object");
BENCHMARK_CAPTURE(Time, , "this.value")->Name("getter/scope");
BENCHMARK_CAPTURE(Time, , "value")->Name("getter/scope unqualified");

// The rows of each group are read against its reference, which uses the bare object.
BENCHMARK_CAPTURE(Time, , "bare.method()")->Name("method/reference");
BENCHMARK_CAPTURE(Time, , "object.method()")->Name("method/object");
BENCHMARK_CAPTURE(Time, , "this.method()")->Name("method/scope");
BENCHMARK_CAPTURE(Time, , "method()")->Name("method/scope unqualified");
// Its extra time over "object.method()" is what passing and parsing one integer costs.
BENCHMARK_CAPTURE(Time, , "object.echo(i)")->Name("method/parsing an argument");

}  // namespace
