// Full-screen presentation. Without a display the mode is only a state.
#include "tezra/host/application.h"

namespace host {
namespace {

bool s_fullScreen = false;
PDColorValueRec s_background{};

}  // namespace

bool HostApplication_IsFullScreen() { return s_fullScreen; }

void HostApplication_BeginFullScreen(const PDColorValueRec* background) {
  s_background = background ? *background : PDColorValueRec{};
  s_fullScreen = true;
}

void HostApplication_EndFullScreen() { s_fullScreen = false; }

}  // namespace host
