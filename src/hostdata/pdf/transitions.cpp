// Page transitions through the viewer's handlers of transition styles.
#include "hostdata/pdf/transitions.h"

#include <cstddef>
#include <cstdio>

#include "foundation/host_error.h"
#include "hostdata/cos/dictionaries.h"
#include "tezra/host/data.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"
#include "tezra/host/objects.h"
#include "tezra/numbers.h"

namespace {

// This style and name, together with one second, stand for a page without a transition: reading
// such a page starts from them, and writing the name with that duration removes the page's entry.
constexpr char kDefaultStyle[] = "R";
constexpr char kDefaultName[] = "Replace";
constexpr QSFixed kOneSecond = kFixedOne;
// Room for a name made of a type name and an item number.
constexpr size_t kItemNameSize = 258;

QSAtom Atom(const char* text) { return HostKernel_AtomFromString(text); }

// Whether the handler's record is large enough to hold the procedure, and holds one.
template <class Procedure>
bool Has(const TransitionHandler* handler, Procedure TransitionHandler::*slot) {
  // Handlers state the size of their own record, which may end before this slot. The size is
  // tested before the pointer is read: a slot of 8 bytes at offset 40 needs a size of at least 48.
  const Procedure& procedure = handler->*slot;
  const auto end = reinterpret_cast<const char*>(&procedure + 1);
  return end - reinterpret_cast<const char*>(handler) <= static_cast<ptrdiff_t>(handler->size) &&
         procedure != nullptr;
}

// A missing procedure and one that raises both give false, which the naming below takes as the end
// of the handler's items.
bool TransHandlerGetItemUIName(const TransitionHandler* handler, int32_t item, char* buffer,
                               size_t size) {
  if (!Has(handler, &TransitionHandler::GetItemUIName)) return false;
  return OrOnHostError(false, [&] { return handler->GetItemUIName(handler, item, buffer, size); });
}

QSAtom TransHandlerGetTypeName(const TransitionHandler* handler) {
  if (!Has(handler, &TransitionHandler::GetTypeName)) return kNullAtom;
  return OrOnHostError(kNullAtom, [&] { return handler->GetTypeName(handler); });
}

// A handler without names for its items names them by its type and their number, for as long as
// it can name them for the user.
QSAtom TransHandlerGetItemName(const TransitionHandler* handler, int32_t item) {
  if (Has(handler, &TransitionHandler::GetItemName)) {
    return OrOnHostError(kNullAtom, [&] { return handler->GetItemName(handler, item); });
  }
  char uiName[kItemNameSize];
  // The user's name is fetched only to learn whether the item exists; its text is not used.
  // Without this test the numbered names would never run out.
  if (!TransHandlerGetItemUIName(handler, item, uiName, sizeof uiName)) return kNullAtom;
  const QSAtom type = TransHandlerGetTypeName(handler);
  if (type == kNullAtom) return kNullAtom;
  char name[kItemNameSize];
  // Item 2 of a type called Wipe becomes "Wipe.2". Longer names are cut to fit the buffer.
  std::snprintf(name, sizeof name, "%s.%d", HostKernel_AtomToString(type), item);
  return Atom(name);
}

QSAtom TransHandlerGetNameForDict(const TransitionHandler* handler, CosObj transition) {
  if (Has(handler, &TransitionHandler::GetNameForDict)) {
    return OrOnHostError(kNullAtom, [&] { return handler->GetNameForDict(handler, transition); });
  }
  // A handler that cannot read the dictionary is taken to mean its first item.
  return TransHandlerGetItemName(handler, 0);
}

// The caller must have checked that the handler has this procedure. The text is emptied first, so
// no earlier direction shows through if the call raises.
void TransHandlerGetItemDirectionUIName(const TransitionHandler* handler, int32_t item,
                                        QSText text) {
  HostData_MakeTextEmpty(text);
  CatchHostError([&] { handler->GetItemDirectionUIName(handler, item, text); });
}

// One walk over the catalogue, for an item by its number or by its name.
struct TransitionSearch {
  // Counts the items passed over, across all handlers. When nothing matches it ends as the number
  // of items walked; on a match it equals the item's index.
  int32_t counter = 0;
  int32_t index = -1;
  QSAtom name = kNullAtom;
  char* uiName = nullptr;
  size_t uiNameSize = 0;
  const TransitionHandler* handler = nullptr;
  QSText direction = nullptr;
};

// Answers true to go on with the next handler and false to stop the walk.
bool TransitionSearchProc(const TransitionHandler* handler, void* clientData) {
  auto& search = *static_cast<TransitionSearch*>(clientData);
  // Set to true only when a handler runs out of items, so both a match and a host error stop the
  // walk.
  bool goOn = false;
  CatchHostError([&] {
    for (int32_t item = 0;; ++item) {
      const QSAtom name = TransHandlerGetItemName(handler, item);
      if (name == kNullAtom) {
        goOn = true;
        return;
      }
      // The index runs on from one handler to the next. If the first has 3 items and the second 2,
      // index 4 is the second's item 1. An unset index or name matches nothing.
      const bool match = (search.index >= 0 && search.index == search.counter) ||
                         (search.name != kNullAtom && search.name == name);
      if (!match) {
        ++search.counter;
        continue;
      }
      // Both are filled in whichever was sought, so a search by name also yields the index and the
      // reverse.
      search.name = name;
      search.index = search.counter;
      search.handler = handler;
      // The item is known to exist by now, so a failure to name it for the user does not undo the
      // match.
      if (search.uiName) TransHandlerGetItemUIName(handler, item, search.uiName, search.uiNameSize);
      if (search.direction && Has(handler, &TransitionHandler::GetItemDirectionUIName)) {
        TransHandlerGetItemDirectionUIName(handler, item, search.direction);
      }
      return;
    }
  });
  return goOn;
}

// The record is a local copy that the callback fills through the pointer; the filled copy is the
// answer.
TransitionSearch Search(TransitionSearch search) {
  HostApplication_EnumTransitionHandlers(TransitionSearchProc, &search);
  return search;
}

TransitionSearch ByIndex(int32_t index, char* uiName = nullptr, size_t size = 0,
                         QSText direction = nullptr) {
  // A negative index could match nothing, and the empty answer with its null handler saves walking
  // the catalogue.
  if (index < 0) return {};
  return Search({.index = index, .uiName = uiName, .uiNameSize = size, .direction = direction});
}

TransitionSearch ByName(QSAtom name) {
  if (name == kNullAtom) return {};
  return Search({.name = name});
}

// Removes the key unless it is absent.
void Remove(CosObj dictionary, QSAtom key) {
  if (HostObjects_DictKnown(dictionary, key)) HostObjects_DictRemove(dictionary, key);
}

}  // namespace

void TransitionDataInit(TransitionData& data) {
  // A page duration below zero means that none is set; the writer below removes the key for it. A
  // direction of -1 likewise stands for none.
  data = {.pageDuration = -kOneSecond,
          .hidden = false,
          .transitionDuration = kOneSecond,
          .style = Atom(kDefaultStyle),
          .direction = -1,
          .dimension = kNullAtom,
          .motion = kNullAtom,
          .name = Atom(kDefaultName)};
}

// An empty search matches no item, so the walk passes over them all and leaves their number in the
// counter.
int32_t QVAppGetNumTransitions() { return Search({}).counter; }

QSAtom QVAppGetNthTransitionName(int32_t index) {
  const TransitionSearch search = ByIndex(index);
  return search.handler ? search.name : kNullAtom;
}

const TransitionHandler* QVAppGetNthTransitionHandler(int32_t index) {
  return ByIndex(index).handler;
}

bool QVAppGetNthTransitionUIName(int32_t index, char* buffer, size_t size) {
  // Cleared first, so an index that is not found leaves an empty string. True tells only that the
  // item exists, not that it gave a name.
  if (buffer && size > 0) buffer[0] = '\0';
  return ByIndex(index, buffer, size).handler != nullptr;
}

const TransitionHandler* QVAppGetTransHandlerFromName(QSAtom name) { return ByName(name).handler; }

// The index stays at -1 unless some item matched.
bool QVAppTransitionNameIsValid(QSAtom name) { return ByName(name).index >= 0; }

// True means the item exists. One that has no direction to name also gives true, with an empty
// text.
bool QVAppGetNthTransItemDirectionUIName(int32_t index, QSText text) {
  HostData_MakeTextEmpty(text);
  return ByIndex(index, nullptr, 0, text).handler != nullptr;
}

int32_t QVAppGetNthTransDirectionCount(int32_t index) {
  const QSText text = HostData_NewText();
  int32_t count = 0;
  // Counts the items that follow the given one for as long as they name a direction. From index 4,
  // if 5, 6 and 7 do and 8 does not, the answer is 3. The loop also ends past the last item, where
  // the text stays empty. Each step walks the catalogue again.
  for (int32_t next = index + 1;; ++next) {
    QVAppGetNthTransItemDirectionUIName(next, text);
    if (*HostData_GetEncoded(text, HostEncoding::kUtf8) == '\0') break;
    ++count;
  }
  HostData_DestroyText(text);
  return count;
}

bool QFPDPageGetTransition(PDPage page, TransitionData& data) {
  // Defaults come first, so each absent key keeps its default. After a host error the answer is
  // false, and the data holds what was read up to then.
  TransitionDataInit(data);
  const CosObj dictionary = HostDocument_PageGetObject(page);
  return CatchHostError([&] {
           const auto known = [](CosObj in, const char* key) {
             return HostObjects_DictKnown(in, Atom(key));
           };
           const auto at = [](CosObj in, const char* key) {
             return HostObjects_DictGet(in, Atom(key));
           };
           if (known(dictionary, "Dur")) {
             data.pageDuration = HostObjects_GetFixedValue(at(dictionary, "Dur"));
           }
           if (known(dictionary, "Hid"))
             data.hidden = HostObjects_GetBooleanValue(at(dictionary, "Hid"));
           if (!known(dictionary, "Trans")) return;
           const CosObj transition = at(dictionary, "Trans");
           if (known(transition, "S")) {
             // The style also serves as the name until a handler offers a more exact one below.
             data.style = data.name = HostObjects_GetNameValue(at(transition, "S"));
           }
           if (known(transition, "D")) {
             data.transitionDuration = HostObjects_GetFixedValue(at(transition, "D"));
           }
           // A fly that comes from no side has the name None as its direction.
           if (const CosObj di = at(transition, "Di");
               HostObjects_GetType(di) == CosType::kInteger ||
               HostObjects_GetType(di) == CosType::kReal) {
             data.direction = HostObjects_GetIntegerValue(di);
           }
           if (known(transition, "Dm"))
             data.dimension = HostObjects_GetNameValue(at(transition, "Dm"));
           if (known(transition, "M")) data.motion = HostObjects_GetNameValue(at(transition, "M"));
           // The handler is asked last and by style, since one style can cover several named items
           // that only the rest of the dictionary tells apart. Without a handler, or with a null
           // answer, the name stays as it was.
           if (const TransitionHandler* handler =
                   HostApplication_GetTransHandlerByType(data.style)) {
             const QSAtom name = TransHandlerGetNameForDict(handler, transition);
             if (name != kNullAtom) data.name = name;
           }
         }) == kNoError;
}

void QFPDPageSetTransition(PDPage page, const TransitionData& data) {
  const CosObj dictionary = HostDocument_PageGetObject(page);
  const CosDoc objects = HostObjects_GetDocument(dictionary);
  const QSAtom dur = Atom("Dur"), hid = Atom("Hid"), trans = Atom("Trans"), d = Atom("D");

  // An absent duration reads as 0, and an unchanged one leaves the dictionary untouched. The
  // default of -1 second does differ from 0, but then removing the absent key does nothing.
  const QSFixed shown = HostObjects_DictKnown(dictionary, dur)
                            ? HostObjects_GetFixedValue(HostObjects_DictGet(dictionary, dur))
                            : 0;
  if (shown != data.pageDuration) {
    if (data.pageDuration <= 0) {
      Remove(dictionary, dur);
    } else {
      HostObjects_DictPut(dictionary, dur, HostObjects_NewFixed(objects, false, data.pageDuration));
    }
  }
  // An absent key and a stored false are the same here, so neither is rewritten when the page is
  // to be shown.
  const bool hidden = HostObjects_DictKnown(dictionary, hid) &&
                      HostObjects_GetBooleanValue(HostObjects_DictGet(dictionary, hid));
  if (hidden != data.hidden) {
    if (data.hidden) {
      HostObjects_DictPut(dictionary, hid, HostObjects_NewBoolean(objects, false, true));
    } else {
      Remove(dictionary, hid);
    }
  }

  // The default transition is stored as none.
  if (data.name == Atom(kDefaultName) && data.transitionDuration == kOneSecond) {
    Remove(dictionary, trans);
    return;
  }
  // The default has been dealt with above, so from here on the page needs a transition dictionary
  // of its own.
  const CosObj transition = PICosDictEnsureEx(dictionary, trans, kDirect);
  HostObjects_DictPut(transition, Atom("Type"), HostObjects_NewName(objects, false, trans));
  // One second is what a missing duration means, both in PDF and to the reader above, so it is not
  // stored.
  if (data.transitionDuration == kOneSecond) {
    Remove(transition, d);
  } else {
    HostObjects_DictPut(transition, d,
                        HostObjects_NewFixed(objects, false, data.transitionDuration));
  }
  // The handler is found by the item's name, not by the style in the data. A name that no handler
  // knows raises.
  const TransitionHandler* handler = QVAppGetTransHandlerFromName(data.name);
  if (!handler) RaiseHostError(kErrorBadParameter);
  // S receives the handler's type, not the item's name: the item "Wipe.2" is stored as Wipe.
  HostObjects_DictPut(transition, Atom("S"),
                      HostObjects_NewName(objects, false, TransHandlerGetTypeName(handler)));
  // The general entries are in place before the handler adds its own. The data's direction,
  // dimension and motion are not written here; that is left to these two calls, the second of
  // which is told the item's name. A handler without either procedure adds nothing.
  if (Has(handler, &TransitionHandler::InitDict)) handler->InitDict(handler, transition);
  if (Has(handler, &TransitionHandler::CompleteDict)) {
    handler->CompleteDict(handler, HostKernel_AtomToString(data.name), transition);
  }
}
