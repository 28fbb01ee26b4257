// Reads, edits and writes the chains of actions of triggers.
#include "plugin/scripts/triggers.h"

#include <algorithm>
#include <set>
#include <span>

#include "foundation/atoms.h"
#include "foundation/host_error.h"
#include "hostdata/cos/dictionaries.h"
#include "hostdata/pdf/null_action.h"
#include "tezra/host/document.h"

namespace {

constexpr size_t kMaxActions = UINT16_MAX;

// Chained direct actions lie one inside the other, which a file allows only so deep.
constexpr ptrdiff_t kMaxChainedDirectActions = 100;

bool IsNull(CosObj object) { return HostObjects_GetType(object) == CosType::kNull; }

bool IsDictionary(CosObj object) { return HostObjects_GetType(object) == CosType::kDict; }

CosObj TriggerObject(CosObj owner, QSAtom key, bool mouseUp) {
  if (mouseUp && key == MouseUp_K) {
    return HostObjects_DictGet(owner, HostObjects_DictKnown(owner, Dest_K) ? Dest_K : A_K);
  }
  return HostObjects_DictGet(key == DocOpen_K ? owner : HostObjects_DictGet(owner, AA_K), key);
}

void RemoveTrigger(CosObj owner, QSAtom key, bool mouseUp) {
  if (mouseUp && key == MouseUp_K) {
    HostObjects_DictRemove(owner, Dest_K);
    HostObjects_DictRemove(owner, A_K);
  } else {
    HostObjects_DictRemove(key == DocOpen_K ? owner : HostObjects_DictGet(owner, AA_K), key);
  }
}

bool TZQVTriggerCollectProc(PDAction action, void* data) {
  auto& actions = *static_cast<std::vector<PDAction>*>(data);
  if (IsDictionary(HostDocument_ActionGetObject(action))) actions.push_back(action);
  return actions.size() < kMaxActions;
}

// Makes the actions follow each other, and nothing else follow them.
void Link(std::span<const CosObj> chain) {
  // The old links go first, or a direct action that has moved up would come to contain itself.
  for (const CosObj object : chain) HostObjects_DictRemove(object, Next_K);

  const auto isDirect = [](CosObj object) { return !HostObjects_IsIndirect(object); };
  if (std::ranges::count_if(chain, isDirect) <= kMaxChainedDirectActions) {
    for (size_t i = 1; i < chain.size(); ++i) HostObjects_DictPut(chain[i - 1], Next_K, chain[i]);
    return;
  }
  const CosObj followers = HostObjects_NewArray(HostObjects_GetDocument(chain.front()), kDirect);
  for (const CosObj object : chain.subspan(1))
    HostObjects_ArrayInsert(followers, INT32_MAX, object);
  HostObjects_DictPut(chain.front(), Next_K, followers);
}

}  // namespace

std::array<QSAtom, 5> DocActionsFillMapNoDocOpen() {
  return {DocWillClose_K, DocWillSave_K, DocDidSave_K, DocWillPrint_K, DocDidPrint_K};
}

std::array<QSAtom, 6> DocActionsFillMap() {
  std::array<QSAtom, 6> keys{DocOpen_K};
  std::ranges::copy(DocActionsFillMapNoDocOpen(), keys.begin() + 1);
  return keys;
}

PDAction TZGetTriggerAction(CosObj owner, QSAtom key, bool mouseUp) {
  return OrOnHostError(PIPDActionNewNull(), [&] {
    return HostDocument_ActionFromObject(TriggerObject(owner, key, mouseUp));
  });
}

PDAction TZPDDocGetAction(PDDoc doc, QSAtom key) {
  return TZGetTriggerAction(HostObjects_GetRoot(HostDocument_GetCosDocument(doc)), key,
                            /*mouseUp=*/true);
}

void TZSetTriggerAction(CosObj owner, QSAtom key, PDAction action, bool mouseUp) {
  const CosObj object = HostDocument_ActionGetObject(action);
  if (IsNull(object)) {
    RemoveTrigger(owner, key, mouseUp);
  } else if (mouseUp && key == MouseUp_K) {
    HostObjects_DictPut(owner, IsDictionary(object) ? A_K : Dest_K, object);
  } else {
    HostObjects_DictPut(key == DocOpen_K ? owner : PICosDictEnsure(owner, AA_K), key, object);
  }
}

bool TZPDActionEnum(PDAction action, TZActionEnumProc visit, void* data) {
  std::vector<CosObj> pending{HostDocument_ActionGetObject(action)};
  std::set<CosObj> seen;
  while (!pending.empty()) {
    const CosObj object = pending.back();
    pending.pop_back();
    if (IsNull(object) || !seen.insert(object).second) continue;
    if (HostObjects_GetType(object) == CosType::kArray) {
      for (int32_t index = HostObjects_ArrayLength(object); index-- > 0;) {
        pending.push_back(HostObjects_ArrayGet(object, index));
      }
    } else {
      if (!visit(HostDocument_ActionFromObject(object), data)) return false;
      pending.push_back(HostObjects_DictGet(object, Next_K));
    }
  }
  return true;
}

TZQVTrigger TZQVTriggerAcquire(CosObj owner, QSAtom key, const char* name, bool mouseUp) {
  std::vector<PDAction> actions;
  const auto collect = [&] {
    const PDAction first = TZGetTriggerAction(owner, key, mouseUp);
    if (HostDocument_ActionIsValid(first)) TZPDActionEnum(first, TZQVTriggerCollectProc, &actions);
  };
  if (CatchHostError(collect) != kNoError) actions.clear();
  const bool changed = !actions.empty();
  return new TZQVTriggerRec{key, name ? name : "", std::move(actions), changed};
}

void TZQVTriggerRelease(TZQVTrigger trigger) { delete trigger; }

const char* TZQVTriggerGetName(const TZQVTriggerRec* trigger) { return trigger->name.c_str(); }

uint16_t TZQVTriggerGetNumActions(const TZQVTriggerRec* trigger) { return trigger->actions.size(); }

PDAction TZQVTriggerGetAction(const TZQVTriggerRec* trigger, uint16_t index) {
  return index < trigger->actions.size() ? trigger->actions[index] : PIPDActionNewNull();
}

void TZQVTriggerSetAction(TZQVTrigger trigger, uint16_t index, PDAction action) {
  if (index < trigger->actions.size()) {
    trigger->actions[index] = action;
  } else {
    TZQVTriggerAddAction(trigger, index, action);
  }
  trigger->changed = true;
}

bool TZQVTriggerAddAction(TZQVTrigger trigger, uint16_t position, PDAction action) {
  auto& actions = trigger->actions;
  if (actions.size() == kMaxActions || std::ranges::count(actions, action) > 0) return false;
  actions.insert(actions.begin() + std::min<size_t>(position, actions.size()), action);
  trigger->changed = true;
  return true;
}

void TZQVTriggerDeleteAction(TZQVTrigger trigger, uint16_t index) {
  if (index >= trigger->actions.size()) return;
  trigger->actions.erase(trigger->actions.begin() + index);
  trigger->changed = true;
}

bool TZQVTriggerWrite(CosObj owner, const TZQVTriggerRec* trigger, bool mouseUp) {
  if (!trigger->changed) return true;
  return OrOnHostError(false, [&] {
    std::vector<CosObj> chain;
    std::set<CosObj> seen;
    for (const PDAction action : trigger->actions) {
      const CosObj object = HostDocument_ActionGetObject(action);
      if (!IsNull(object) && seen.insert(object).second) chain.push_back(object);
    }
    // A bare destination can only stand alone.
    if (chain.size() > 1 && !std::ranges::all_of(chain, IsDictionary)) return false;

    const CosObj first = chain.empty() ? HostObjects_NewNull() : chain.front();
    TZSetTriggerAction(owner, trigger->key, HostDocument_ActionFromObject(first), mouseUp);
    Link(chain);
    return true;
  });
}
