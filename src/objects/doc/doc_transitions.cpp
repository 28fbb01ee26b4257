// Page transitions of presentations: how long a page shows, and the effect that brings it in.
#include <algorithm>
#include <cmath>

#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"
#include "tezra/host/objects.h"
#include "tezra/numbers.h"

namespace {

// A named transition: its style and, where it has them, its dimension, motion and direction.
struct Transition {
  const char* name;
  const char* style;
  const char* dimension = nullptr;
  const char* motion = nullptr;
  int32_t direction = -1;
};

constexpr Transition kTransitions[] = {
    {"Replace", "R"},
    {"SplitHorizontalIn", "Split", "H", "I"},
    {"SplitHorizontalOut", "Split", "H", "O"},
    {"SplitVerticalIn", "Split", "V", "I"},
    {"SplitVerticalOut", "Split", "V", "O"},
    {"BlindsHorizontal", "Blinds", "H"},
    {"BlindsVertical", "Blinds", "V"},
    {"BoxIn", "Box", nullptr, "I"},
    {"BoxOut", "Box", nullptr, "O"},
    {"WipeRight", "Wipe", nullptr, nullptr, 0},
    {"WipeUp", "Wipe", nullptr, nullptr, 90},
    {"WipeLeft", "Wipe", nullptr, nullptr, 180},
    {"WipeDown", "Wipe", nullptr, nullptr, 270},
    {"Dissolve", "Dissolve"},
    {"GlitterRight", "Glitter", nullptr, nullptr, 0},
    {"GlitterDown", "Glitter", nullptr, nullptr, 270},
    {"GlitterDownRight", "Glitter", nullptr, nullptr, 315},
    {"FlyRight", "Fly", nullptr, nullptr, 0},
    {"FlyUp", "Fly", nullptr, nullptr, 90},
    {"FlyLeft", "Fly", nullptr, nullptr, 180},
    {"FlyDown", "Fly", nullptr, nullptr, 270},
    {"PushRight", "Push", nullptr, nullptr, 0},
    {"PushUp", "Push", nullptr, nullptr, 90},
    {"PushLeft", "Push", nullptr, nullptr, 180},
    {"PushDown", "Push", nullptr, nullptr, 270},
    {"CoverRight", "Cover", nullptr, nullptr, 0},
    {"CoverUp", "Cover", nullptr, nullptr, 90},
    {"CoverLeft", "Cover", nullptr, nullptr, 180},
    {"CoverDown", "Cover", nullptr, nullptr, 270},
    {"UncoverRight", "Uncover", nullptr, nullptr, 0},
    {"UncoverUp", "Uncover", nullptr, nullptr, 90},
    {"UncoverLeft", "Uncover", nullptr, nullptr, 180},
    {"UncoverDown", "Uncover", nullptr, nullptr, 270},
    {"Fade", "Fade"},
};

QSAtom Atom(const char* text) { return HostKernel_AtomFromString(text); }

std::string NameAt(CosObj dictionary, const char* key) {
  const CosObj value = HostObjects_DictGet(dictionary, Atom(key));
  if (HostObjects_GetType(value) != CosType::kName) return {};
  return std::string(HostKernel_AtomToString(HostObjects_GetNameValue(value)));
}

// The first transition of the style that the dictionary's other entries do not contradict.
const char* NameOf(CosObj transition) {
  const std::string style = NameAt(transition, "S");
  const std::string dimension = NameAt(transition, "Dm");
  const std::string motion = NameAt(transition, "M");
  const CosObj di = HostObjects_DictGet(transition, Atom("Di"));
  const bool hasDirection =
      HostObjects_GetType(di) == CosType::kInteger || HostObjects_GetType(di) == CosType::kReal;
  const int32_t direction = hasDirection ? HostObjects_GetIntegerValue(di) : -1;
  const Transition* fallback = nullptr;
  for (const Transition& t : kTransitions) {
    if (style != t.style) continue;
    if (!fallback) fallback = &t;
    if (t.dimension && !dimension.empty() && dimension != t.dimension) continue;
    if (t.motion && !motion.empty() && motion != t.motion) continue;
    if (t.direction >= 0 && hasDirection && direction != t.direction) continue;
    return t.name;
  }
  return fallback ? fallback->name : kTransitions[0].name;
}

double FixedAt(CosObj dictionary, const char* key, double fallback) {
  if (!HostObjects_DictKnown(dictionary, Atom(key))) return fallback;
  return FixedToDouble(HostObjects_GetFixedValue(HostObjects_DictGet(dictionary, Atom(key))));
}

class Page {
 public:
  Page(PDDoc doc, int32_t number) : page_(HostDocument_AcquirePage(doc, number)) {}
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;
  ~Page() { HostDocument_ReleasePage(page_); }
  CosObj Dictionary() const { return HostDocument_PageGetObject(page_); }

 private:
  PDPage page_;
};

// [seconds shown, transition, seconds of the transition]; a page without one reads
// [-1, "Replace", 1].
std::vector<TZVal> GetPageTransition(DocCall& call) {
  int32_t number = 0;
  call.Parse(Optional("nPage", number));
  const PDDoc doc = call.Document();
  call.RequirePage(number, "nPage");
  const Page page(doc, number);
  const CosObj dictionary = page.Dictionary();
  const CosObj transition = HostObjects_DictGet(dictionary, Atom("Trans"));
  const bool has = HostObjects_GetType(transition) == CosType::kDict;
  const TZContext context = call.context();
  return {NewValue(context, static_cast<float>(FixedAt(dictionary, "Dur", -1))),
          NewValue(context, has ? NameOf(transition) : kTransitions[0].name),
          NewValue(context, static_cast<float>(has ? FixedAt(transition, "D", 1) : 1))};
}

void Remove(CosObj dictionary, const char* key) {
  if (HostObjects_DictKnown(dictionary, Atom(key))) HostObjects_DictRemove(dictionary, Atom(key));
}

void SetPageTransitions(DocCall& call) {
  call.Document(PermissionOperation::kModify, PermissionObject::kPage);
  std::optional<int32_t> start, end;
  TZObject settings = nullptr;
  call.Parse(Optional("nStart", start), Optional("nEnd", end), Optional("aTrans", settings));
  const PDDoc doc = call.Document();
  const PageRange range = call.Range(start, end, call.AllPages());

  double shown = -1, duration = 1;
  const Transition* transition = &kTransitions[0];
  if (settings) {
    const auto element = [&](uint32_t index) -> TZVal {
      const TZVal value = GetProperty<TZVal>(settings, index);
      return TZValGetType(value) == TZValType::kUndefined ? nullptr : value;
    };
    if (const TZVal value = element(0)) {
      shown = ValueAs<double>(value);
      if (const TZVal name = element(1)) {
        const std::string text = ValueAs<std::string>(name);
        const auto found =
            std::ranges::find_if(kTransitions, [&](const Transition& t) { return text == t.name; });
        if (found == std::end(kTransitions)) throw ScriptError::Type("aTrans");
        transition = &*found;
        if (const TZVal seconds = element(2)) duration = ValueAs<double>(seconds);
      }
    }
  }
  if (!std::isfinite(shown) || !std::isfinite(duration)) throw ScriptError::Type("aTrans");

  for (int32_t number = range.first; number <= range.last; ++number) {
    const Page page(doc, number);
    const CosObj dictionary = page.Dictionary();
    const CosDoc objects = HostObjects_GetDocument(dictionary);
    // Setting transitions always shows the pages.
    Remove(dictionary, "Hid");
    if (shown > 0) {
      HostObjects_DictPut(dictionary, Atom("Dur"),
                          HostObjects_NewFixed(objects, false, DoubleToFixed(shown)));
    } else {
      Remove(dictionary, "Dur");
    }
    // The default transition is stored as none.
    if (transition == &kTransitions[0] && duration == 1) {
      Remove(dictionary, "Trans");
      continue;
    }
    const CosObj entries = HostObjects_NewDict(objects, false);
    HostObjects_DictPut(entries, Atom("Type"), HostObjects_NewName(objects, false, Atom("Trans")));
    HostObjects_DictPut(entries, Atom("S"),
                        HostObjects_NewName(objects, false, Atom(transition->style)));
    if (duration != 1) {
      HostObjects_DictPut(entries, Atom("D"),
                          HostObjects_NewFixed(objects, false, DoubleToFixed(duration)));
    }
    if (transition->dimension) {
      HostObjects_DictPut(entries, Atom("Dm"),
                          HostObjects_NewName(objects, false, Atom(transition->dimension)));
    }
    if (transition->motion) {
      HostObjects_DictPut(entries, Atom("M"),
                          HostObjects_NewName(objects, false, Atom(transition->motion)));
    }
    if (transition->direction >= 0) {
      HostObjects_DictPut(entries, Atom("Di"),
                          HostObjects_NewInteger(objects, false, transition->direction));
    }
    HostObjects_DictPut(dictionary, Atom("Trans"), entries);
  }
}

constexpr Member kMembers[] = {
    Method<GetPageTransition>("getPageTransition"),
    Method<SetPageTransitions>("setPageTransitions"),
};

}  // namespace

constinit const MemberList kDocTransitionsMembers = kMembers;
