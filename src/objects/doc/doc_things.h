// The script objects of things in documents, such as bookmarks and embedded files.
//
// A thing has one object while a script holds it. When its document closes the object turns dead,
// and a later request, for a document opened again, makes a new one.
#pragma once

#include <ranges>
#include <utility>

#include "runtime/clients.h"
#include "runtime/context.h"
#include "runtime/members.h"
#include "runtime/object.h"
#include "runtime/weak_cache.h"

template <class Thing>
class DocThings {
 public:
  using Key = std::pair<PDDoc, Thing>;

  // The thing's object, or the one that `make` answers, unless that is null.
  template <class Make>
  TZObject FindOrMake(PDDoc doc, const Thing& thing, Make make) {
    return cache_.FindOrMake(Key(doc, thing), make);
  }

  void EndDocument(PDDoc doc) {
    cache_.KillIf([doc](const Key& key) { return key.first == doc; });
  }

 private:
  WeakCache<Key> cache_;
};

// Answers an array of what `objectOf` makes of each thing, or null when there are none. Each object
// goes into the array at once and its temporary values with it, so that their number stays the
// same however long the list: the collector visits every one each time it runs.
template <class Things, class ObjectOf>
void ReturnObjects(Call& call, const Things& things, ObjectOf objectOf) {
  if (std::ranges::empty(things)) return call.Return(nullptr);
  const TZObject array = NewArray(call.context());
  call.Return(array);
  for (uint32_t index = 0; const auto& thing : things) {
    const TempScope scope(call.context());
    DefineProperty(array, index++, objectOf(thing));
  }
}

// A host value kept by an object; it is freed with the object by FreePrivateValue.
template <class T>
void SetPrivateValue(TZObject object, const char* key, const T& value) {
  TZObjectSetPrivateData(object, key, new T(value));
}

template <class T>
const T* GetPrivateValue(TZObject object, const char* key) {
  return static_cast<const T*>(TZObjectGetPrivateData(object, key));
}

template <class T>
void FreePrivateValue(TZObject object, const char* key) {
  delete GetPrivateValue<T>(object, key);
  TZObjectSetPrivateData(object, key, nullptr);
}

// A new object of a class of things: no parent, the class's members, the thing's document and the
// destruct procedure. `fill` adds what is the thing's own before the class's clients hear of it.
// The members are defined when a script first looks at the object, since a list makes many that
// no script may look at.
template <class Fill>
TZObject NewThingObject(TZContext context, const char* className, MemberList members, PDDoc doc,
                        TZDestructProc destruct, Fill fill) {
  const TZObject object = TZObjectCreate(context, kTemporary, className, nullptr);
  TZObjectSetParent(object, nullptr);
  AddMembers(object, members, MemberSetup::kOnFirstUse);
  TZObjectSetPrivateData(object, kPDDocKey, doc);
  fill(object);
  TZObjectSetDestructProc(object, destruct);
  TZClientAddTZObject(context, object, className);
  return object;
}
