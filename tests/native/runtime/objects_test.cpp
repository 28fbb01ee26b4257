// Objects of script classes: their members, generic procedures, classes and life.
#include "native/own_process.h"
#include "native/runtime/runtime_test.h"
#include "runtime/class.h"
#include "runtime/weak_cache.h"

namespace {

using Objects = RuntimeTest;

intptr_t Size(Call& call) { return GetPrivateNumber(call.self(), "size"); }

void SetSize(Call& call, int32_t size) { SetPrivateNumber(call.self(), "size", size); }

std::string_view OwnName(Call& call) { return call.name(); }

TZObject Arguments(Call& call) { return call.arguments(); }

std::vector<int32_t> List(Call&) { return {1, 2}; }

constexpr Member kMembers[] = {
    Property<Size, SetSize>("size"),
    Getter<OwnName>("fixed"),
    Method<Arguments>("echo"),
    Hidden(Method<List>("list")),
};

int s_destructs = 0;

QSBool CountDestruct(TZObject, const char*, TZObject, TZVal) { return ++s_destructs; }

TEST_F(Objects, MembersServeTheObjectAndItsHeirs) {
  AddGlobalObject(context_, "thing", "Thing", kMembers);
  Expect({
      {"thing.size = '3'; thing.fixed = 1; [thing.size, thing.fixed]", "3,fixed"},
      {"Object.keys(thing) + ' ' + thing", "size,fixed,echo [object Thing]"},
      {"var heir = Object.create(thing); heir.size = 9; [heir.size, thing.size]", "9,3"},
      {"var kept = thing.echo(1, 'a'); thing.echo(2); kept", "1,a"},
      {"try { thing.echo.call({}) } catch (e) { e.name }", "TypeError"},
      {"[delete thing.echo, typeof thing.echo]", "false,function"},
      {"[delete thing.fixed, Object.keys(thing), thing.fixed, 'fixed' in thing]",
       "true,size,echo,,false"},
      {"[delete thing.size, Object.keys(thing), thing.size, 'size' in thing]", "true,echo,3,true"},
  });
}

TEST_F(Objects, ReadOnlyMembersCannotBeRedefined) {
  const TZObject scope = NewScope();
  AddMembers(scope, kMembers);
  DefineProperty(global_, "doc", scope);
  AddGlobalObject(context_, "thing", "Thing", kMembers);
  for (const std::string object : {"thing", "doc"}) {
    Eval("var o = " + object + "; function attempt(f) { try { f() } catch (e) {} }");
    Expect({
        {"attempt(() => Object.defineProperty(o, 'fixed', {value: 1, configurable: false}));"
         "Object.keys(o).includes('fixed') + o.fixed",
         "truefixed"},
        {"attempt(() => o.__defineGetter__('echo', () => 1)); o.echo(5)", "5"},
        {"delete o.fixed; attempt(() => Object.defineProperty(o, 'fixed', {value: 1})); o.fixed",
         "fixed"},
    });
  }
}

TEST_F(Objects, ScopesKeepTheirNamesAndGetValuesOfTheirOwnClasses) {
  AddGlobalObject(context_, "thing", "Thing", kMembers);
  const TZObject first = NewScope();
  AddMembers(first, kMembers);
  Expect({{"var a = 1; b = 2; size = 4; this.a + this.b + this.size", "7"},
          {"[echo(1) instanceof Array, thing.list() instanceof Array]", "true,true"},
          {"[typeof Proxy, typeof Reflect, typeof WebAssembly, typeof WeakRef]",
           "undefined,undefined,undefined,undefined"},
          {"uneval({n: 1})", "({n:1})"}},
         kDocOpen, first);
  Expect({{"typeof a + typeof b", "undefinedundefined"}}, kDocOpen, NewScope());

  const TZObject field = NewObject(context_, "Field");
  TZObjectSetParent(field, first);
  Expect({{"this + a", "[object Field]1"}}, kDocOpen, field);
}

std::map<std::string, std::u16string> s_store;

QSBool GetStored(TZObject, const char* name, TZVal result) {
  const auto entry = s_store.find(std::string(TerminatedBytes(name)));
  if (entry != s_store.end()) SetValue(result, entry->second);
  return entry != s_store.end();
}

QSBool Store(TZObject object, const char* name, TZVal value) {
  if (TZIsPreciseProc(object, name)) throw ScriptError::NotAllowed();
  s_store[std::string(TerminatedBytes(name))] = ValueAs<std::u16string>(value) + u'!';
  return true;
}

QSBool DeleteStored(TZObject, const char* name, TZVal) {
  if (!s_store.erase(std::string(TerminatedBytes(name)))) throw ScriptError::General();
  return true;
}

TEST_F(Objects, GenericProceduresSeeEveryOtherName) {
  const TZObject store = NewObject(context_, "Store");
  AddMembers(store, kMembers);
  AddGenericProcs(store, GetStored, Store, DeleteStored);
  DefineProperty(global_, "store", store);
  Expect({
      {"store.a = 1; store.a = store.a; store['\\u4e2d'] = 2; [store.a, store['\\u4e2d'], store.b]",
       "1!!,2!,"},
      {"store[0] = 1; store.size = 2; [store[0], store.size, store.echo(3)]", "1,2,3"},
      {"var names = []; for (var name in store) names.push(name); names",
       "0,size,fixed,echo,a,\u4e2d"},
      {"Object.getOwnPropertyDescriptor(store, 'a').value", "undefined"},
      {"Object.defineProperty(store, 'a', {value: 5, writable: false}); store.a", "5!"},
      {"try { store.echo = 1 } catch (e) { e.name }", "NotAllowedError"},
      {"[delete store.a, store.a, 'a' in store]", "true,,false"},
      {"try { delete store.a } catch (e) { e.name }", "GeneralError"},
  });
  EXPECT_EQ(TZIsNative(store, "echo"), kNativeMethod);
  EXPECT_EQ(TZIsNative(store, "size"), kNativeGetter | kNativeSetter);
  EXPECT_EQ(TZIsNative(store, "other"), kNativeGenericGetter | kNativeGenericSetter);
}

TEST_F(Objects, ClassesConstructCallEnumerateAndResolve) {
  const TZClass made =
      TZClassCreate(context_, global_, nullptr, "Made",
                    [](TZObject object, const char*, TZObject arguments, TZVal result) -> QSBool {
                      if (TZObjectGetLen(arguments) > 1) throw ScriptError::Range(2);
                      TZRegisterPropResolve(
                          object,
                          [](TZObject self, uint32_t, const char* name, void*) -> QSBool {
                            if (*name == 'z') DefineProperty(self, name, name);
                            return *name == 'z';
                          },
                          nullptr);
                      SetValue(result, object);
                      return true;
                    });
  TZClassSetCallProc(made, [](TZObject, TZObject, TZObject arguments, TZVal result) -> QSBool {
    SetValue(result, TZObjectGetLen(arguments));
    return true;
  });
  TZClassSetEnumProc(
      made, [](TZContext, TZObject, TZEnumStep step, intptr_t* state, TZVal name) -> QSBool {
        if (step == TZEnumStep::kNext && *state < 2) SetValue(name, "n" + std::to_string(++*state));
        return true;
      });
  Expect({
      {"var m = new Made; [m instanceof Made, m(1, 2, 3), m.zed, m.other]", "true,3,zed,"},
      {"Object.keys(m)", "n1,n2"},
      {"try { new Made(1, 2) } catch (e) { e.name }", "RangeError"},
      {"try { Made() } catch (e) { /needs to be called with new/.test(e.extMessage) }", "true"},
      {"Made = Array = null", "null"},
  });
  EXPECT_EQ(TZObjectGetClass(NewObject(context_, "Made")), made);
  EXPECT_TRUE(TZObjectIsArrayObject(NewArray(context_)));
}

TEST_F(Objects, PrivateDataIsInheritedFromParentsExceptDeath) {
  const TZObject parent = NewObject(context_, "Parent");
  const TZObject child = ObjectOf("({})");
  TZObjectSetParent(child, parent);
  SetPrivateNumber(parent, "key", 5);
  // The runtime's own keys are the same whatever text spells them.
  const std::string document(kPDDocKey), dead(kDeadKey);
  int datum = 0;
  TZObjectSetPrivateData(parent, document.c_str(), &datum);
  SetPrivateNumber(parent, dead.c_str(), 1);
  EXPECT_EQ(GetPrivateNumber(child, "key"), 5);
  EXPECT_EQ(GetPrivate<int*>(child, kPDDocKey), &datum);
  EXPECT_TRUE(IsDead(parent));
  EXPECT_FALSE(IsDead(child));
  EXPECT_FALSE(TZObjectSetParent(parent, child));
}

TEST_F(Objects, NativeWritesRunNoPlantedSetter) {
  Eval("var ran = false; Object.prototype.__defineSetter__('x', () => { ran = true })");
  const TZObject object = NewObject(context_);
  ASSERT_TRUE(TZObjectSet(object, NewValue(context_, "x"), NewValue(context_, 1)));
  EXPECT_EQ(GetProperty<int32_t>(object, "x"), 1);
  EXPECT_EQ(Eval("ran"), "false");
}

TEST_F(Objects, EnumerationIsSortedAsTextAndSkipsWhatThrows) {
  const TZObject object =
      ObjectOf("({__proto__: {a: 1, b: 0}, b: 2, 2: 3, 10: 4, get c() { throw 1 }})");
  std::string seen;
  const auto note = [](TZObject, const char* name, TZVal value, void* data) -> QSBool {
    *static_cast<std::string*>(data) += name + ('=' + ValueAs<std::string>(value)) + ' ';
    return true;
  };
  EXPECT_TRUE(TZObjectEnumWithUnicodePropertyNames(
      object, [](auto...) -> QSBool { return true; }, nullptr));
  EXPECT_TRUE(TZObjectEnum(object, note, &seen));
  EXPECT_EQ(seen, "10=4 2=3 a=1 b=2 ");
  EXPECT_FALSE(TZObjectEnum(
      object, [](auto...) -> QSBool { return false; }, nullptr));
}

TEST_F(Objects, EachIsDestructedOnceWhenNothingHoldsIt) {
  s_destructs = 0;
  WeakCache<int> cache;
  TZObject lasting = nullptr;
  {
    const TempScope scope(context_);
    for (int key = 0; key < 4; ++key) {
      cache.Insert(key, NewObject(context_, key % 2 ? "Thing" : "Object"));
      TZObjectSetDestructProc(cache.Find(key), CountDestruct);
    }
    lasting = cache.Find(0);
    TZContextRemoveTemp(context_, lasting);
    DefineProperty(global_, "held", cache.Find(1));
    TZObjectRelease(cache.Find(2));  // Has only temporary references, which stay.
    TZDoGC(context_);
    EXPECT_EQ(s_destructs, 0);
  }
  TZDoGC(context_);
  EXPECT_EQ(s_destructs, 2);
  EXPECT_FALSE(cache.Find(2));

  TZObjectRelease(lasting);
  TZDoGC(context_);
  EXPECT_EQ(s_destructs, 3);

  const TZObject held = cache.Find(1);
  cache.KillIf([](int key) { return key == 1; });
  EXPECT_TRUE(IsDead(held));
  EXPECT_FALSE(cache.Find(1));
}

TEST_F(Objects, APopReleasesWhatWasMadeSinceTheLastPushAndNothingOlder) {
  s_destructs = 0;
  const auto made = [&] { TZObjectSetDestructProc(NewObject(context_, "Thing"), CountDestruct); };
  TZContextPushTempScope(context_);
  made();
  TZContextPushTempScope(context_);
  for (int i = 0; i < 3; ++i) made();
  TZContextPopTempScope(context_);
  TZDoGC(context_);
  EXPECT_EQ(s_destructs, 3);
  TZContextPopTempScope(context_);
  TZDoGC(context_);
  EXPECT_EQ(s_destructs, 4);
}

// The private context, once made, lasts as long as the script layer: the last context can only be
// one of the test's own where no other test made it first.
TEST(Contexts, RecordsSurviveTheirContextAndAllEndWithTheLast) {
  if (RanInOwnProcess()) return;
  s_destructs = 0;
  const TZContext first = QTZCreateTZContext(nullptr, {});
  const TZContext second = QTZCreateTZContext(first, {});
  const TZVal survivor = TZValCreateObject(second, kLasting, NewObject(second, "Thing"));
  TZObjectSetDestructProc(ValueAs<TZObject>(survivor), CountDestruct);
  TZObjectSetDestructProc(TZObjectCreate(second, kLasting, "Thing", nullptr), CountDestruct);

  TZContextDestroy(second);
  EXPECT_EQ(s_destructs, 1);
  EXPECT_EQ(TZObjectGetContext(ValueAs<TZObject>(survivor)), TZValGetContext(survivor));
  EXPECT_EQ(ValueAs<std::string>(survivor), "[object Thing]");

  TZContextDestroy(first);
  EXPECT_EQ(s_destructs, 2);
  TZValDestroy(survivor);
}

TEST_F(Objects, LockDownKeepsStandardClassesAndInstalledFunctions) {
  Eval(
      "function helper() { return 1 } var tools = {inner() { return 2 }, count: 3}; tools.self = "
      "tools;"
      "var global = {free() {}}; Object.defineProperty(tools, 'trap', {enumerable: true, get() { "
      "ran = true }})",
      kAppInit);
  TZLockDownContext(context_);
  // Deleting a name of the shared scope at the console deletes nothing of the console's own.
  const auto locked = [](const std::string& path) {
    return Row{
        "var old = " + path + "; " + path + " = 0; delete " + path + "; " + path + " === old",
        "true"};
  };
  const auto own = [](const std::string& path) {
    return Row{"var old = " + path + "; " + path + " = 0; [" + path + " === old, " + path + "]",
               "false,0"};
  };
  // A document's scope, made after the lock-down, has standard classes of its own, which are its
  // own to change.
  const TZObject document = NewScope();
  for (const char* path : {"helper", "tools.inner"}) Expect({locked(path)});
  for (const char* path :
       {"Math.floor", "this.eval", "JSON", "Array.prototype.slice", "Array.from",
        "Object.prototype.propertyIsEnumerable", "Function.prototype.bind",
        "Promise.prototype.then", "Array.prototype[Symbol.iterator]", "[].keys().__proto__.next"}) {
    Expect({locked(path)});
    Expect({own(path)}, kDocOpen, document);
  }
  Expect({{"Math === Object.getPrototypeOf(this).Math", "false"}}, kDocOpen, document);
  // The shared ones are frozen, but an error still takes a name and a message of its own.
  Expect(
      {{"tools.count = global.free = 4; [tools.count, global.free, typeof ran]", "4,4,undefined"},
       {"[Object.isFrozen(Array.prototype), Object.isFrozen(Math), Object.isFrozen(JSON)]",
        "true,true,true"},
       {"Object.prototype.planted = 1; typeof [].planted", "undefined"},
       {"Object.setPrototypeOf(Array.prototype, {})",
        "failed: TypeError: can't set prototype of "
        "this object\n1:test"},
       {"var e = new TypeError; e.name = 'Own'; e.message = 'm'; [e, TypeError.prototype.name]",
        "Own: m,TypeError"}});
  EXPECT_FALSE(GetPrivateNumber(ObjectOf("tools.inner"), kTrustPropagatorKey));
}

}  // namespace
