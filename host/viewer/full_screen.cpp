// Full-screen presentation and the page transitions that it offers. Without a display the mode
// is only a state.
#include <string_view>

#include "core/atom.h"
#include "core/error.h"
#include "tezra/host/application.h"

namespace host {
namespace {

struct Transition {
  const char* name;
  int32_t directions;  // The variants that follow it.
};

// The transition styles of PDF, each followed by its directional variants.
constexpr Transition kTransitions[] = {
    {"Replace", 0},
    {"Blinds", 2},
    {"BlindsHorizontal", 0},
    {"BlindsVertical", 0},
    {"Box", 2},
    {"BoxInward", 0},
    {"BoxOutward", 0},
    {"Dissolve", 0},
    {"Glitter", 3},
    {"GlitterDown", 0},
    {"GlitterRight", 0},
    {"GlitterRightDown", 0},
    {"Split", 4},
    {"SplitHorizontalIn", 0},
    {"SplitHorizontalOut", 0},
    {"SplitVerticalIn", 0},
    {"SplitVerticalOut", 0},
    {"Wipe", 4},
    {"WipeDown", 0},
    {"WipeLeft", 0},
    {"WipeRight", 0},
    {"WipeUp", 0},
    {"Fade", 0},
    {"Random", 0},
};

bool s_fullScreen = false;
PDColorValueRec s_background{};

const Transition* TransitionAt(int32_t index) {
  return index >= 0 && index < std::ssize(kTransitions) ? &kTransitions[index] : nullptr;
}

}  // namespace

bool HostApplication_IsFullScreen() { return s_fullScreen; }

void HostApplication_BeginFullScreen(const PDColorValueRec* background) {
  s_background = background ? *background : PDColorValueRec{};
  s_fullScreen = true;
}

void HostApplication_EndFullScreen() { s_fullScreen = false; }

int32_t HostApplication_CountTransitions() { return static_cast<int32_t>(std::size(kTransitions)); }

QSAtom HostApplication_GetTransitionName(int32_t index) {
  const Transition* transition = TransitionAt(index);
  return transition ? HostKernel_AtomFromString(transition->name) : kNullAtom;
}

int32_t HostApplication_GetTransitionDirectionCount(int32_t index) {
  const Transition* transition = TransitionAt(index);
  return transition ? transition->directions : 0;
}

bool HostApplication_IsTransitionNameValid(QSAtom name) {
  if (name == kNullAtom) return false;
  const std::string_view text = HostKernel_AtomToString(name);
  for (const Transition& transition : kTransitions) {
    if (text == transition.name) return true;
  }
  return false;
}

}  // namespace host
