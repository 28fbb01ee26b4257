// Gives a Feat object its own `global`, and the restriction tables as script objects.
#include "objects/app/feat.h"

#include "objects/app/app_members.h"
#include "objects/app/global.h"
#include "runtime/clients.h"
#include "runtime/members.h"
#include "runtime/upcalls.h"

namespace {

using JSSec::Class;

// In the order of TZValType.
constexpr const char* kTypeNames[] = {"Boolean", "Number", "Object", "String", "Undefined", "Null"};

// A plain object that takes its properties one after another.
class Dump {
 public:
  // The handle is set here and never replaced, so each Add works on the one script object made for
  // this Dump, and a copy of a Dump stands for that same object.
  explicit Dump(TZContext context) : object_(NewObject(context)) {}
  // Lets a finished Dump be given as the value of a property in another, which is how the nested
  // tables are built.
  operator TZObject() const { return object_; }

  Dump& Add(const char* key, const auto& value) {
    DefineProperty(object_, key, value);
    return *this;
  }

  // A null text leaves the property out altogether, so a script can tell a missing default from an
  // empty one.
  Dump& AddIfAny(const char* key, const char* text) { return text ? Add(key, text) : *this; }
  Dump& AddIfAny(const char* key, const Class::Restriction* restriction);

  // An object with a property for each row, under the row's name.
  template <class Row>
  Dump& AddIfAny(const char* key, std::span<const Row> rows);

 private:
  TZObject object_;
};

// The type is used as an index, so value 3 gives "String"; a new TZValType needs its name in the
// table at the same place. The chain ends in a reference to a temporary, and returning by value
// copies the handle out before that temporary ends.
Dump DumpOf(TZContext context, const Class::Property::Param& param) {
  return Dump(context)
      .Add("type", kTypeNames[static_cast<size_t>(param.type)])
      .Add("index", param.position)
      .AddIfAny("defaultValue", param.defaultValue)
      .AddIfAny("restrictValue", param.restrictedValue)
      .AddIfAny("exclusionValue", param.exemptValue)
      .Add("bForceDefault", param.forceDefault)
      .AddIfAny("safePathExt", param.extensions)
      .Add("bIsFSParam", param.namesFileSystem)
      .AddIfAny("restrictions", param.restriction);
}

Dump DumpOf(TZContext context, const Class::Property& member) {
  return Dump(context)
      .AddIfAny("getRestrictions", member.read)
      .AddIfAny("setRestrictions", member.write)
      .AddIfAny("callRestrictions", member.call)
      .AddIfAny("params", member.params);
}

Dump DumpOf(TZContext context, const Class& scriptClass) {
  return Dump(context)
      .Add("baseDoc", scriptClass.baseDoc)
      .AddIfAny("props", scriptClass.properties);
}

// Picks the DumpOf for the row's type, which in turn calls back here for nested rows: classes,
// then their props, then the params of each. The DumpOf overloads must stay above this template,
// because lookup by argument does not search an unnamed namespace.
template <class Row>
Dump ByName(TZContext context, std::span<const Row> rows) {
  Dump all(context);
  for (const Row& row : rows) all.Add(row.name, DumpOf(context, row));
  return all;
}

template <class Row>
Dump& Dump::AddIfAny(const char* key, std::span<const Row> rows) {
  return rows.empty() ? *this : Add(key, ByName(TZObjectGetContext(object_), rows));
}

Dump& Dump::AddIfAny(const char* key, const Class::Restriction* restriction) {
  // No restriction gives no property, whereas one with empty lists still gets its perms and
  // triggers.
  if (!restriction) return *this;
  const TZContext context = TZObjectGetContext(object_);
  // The return type is spelled out because Add answers a reference into a temporary that ends with
  // the lambda.
  const auto permission = [&](const Class::PermEntry& entry) -> Dump {
    return Dump(context)
        .Add("object", entry.object)
        .Add("operation", entry.operation)
        .Add("bOrPerm", entry.continueWhenRefused);
  };
  const auto trigger = [&](const Class::TriggerPair& pair) -> Dump {
    return Dump(context).Add("cType", pair.type).Add("cName", pair.name);
  };
  // The two views are lazy and their lambdas hold the context by reference, so they must be used
  // up within this call.
  return Add(key, Dump(context)
                      .Add("bInternalOverride", restriction->allowWhenInternal)
                      .Add("bEmbeddedOverride", restriction->allowForDocumentEvents)
                      .Add("perms", restriction->permissions | std::views::transform(permission))
                      .Add("triggers", restriction->triggers | std::views::transform(trigger)));
}

// Builds new objects at each call, so what a script does to one answer does not show in the next.
TZObject GetMeshAPIs(Call& call) { return ByName(call.context(), SecurityStructs); }

constexpr Member kFeatMembers[] = {
    Method<GetMeshAPIs>("getMeshAPIs"),
    Method<QTZAppExecMenuItemCall>("execMenuItem"),
};

// A `global` whose parent is a Feat object is exempt from the check of origins.
void EquipFeat(TZContext context, TZObject feat) {
  // Has to come first, since the next line reads the property that this call defines.
  QTZGlobalInit(context, feat);
  TZObjectSetParent(GetProperty<TZObject>(feat, "global"), feat);
  AddMembers(feat, kFeatMembers);
}

}  // namespace

void QTZFeatInit() {
  // The initialiser of a local static runs at the first call alone, which keeps later calls from
  // registering again.
  [[maybe_unused]] static const bool registered = TZRegisterClientTZObject(EquipFeat, "Feat");
}
