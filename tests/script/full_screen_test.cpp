// `app.fs` and the older full-screen properties of `app`.
#include "support/script_test.h"

namespace {

using FullScreen = ScriptTest;

// In a document, `app.fs` and the older properties show the same settings: a loop set through `f`
// is read through app.fsLoop. The document may set escapeExits to true but not to false, by either
// name, whereas the privileged script at the end may. That script starts with loop and useTimer
// false again, so the document's values did not outlive its window.
TEST_F(FullScreen, SettingsAreTheWindowsOrElseTheApplications) {
  ExpectInDocument({
      {"var f = app.fs; [f === app.fs, f.loop, f.escapeExits, f.clickAdvances, f.timeDelay]",
       "true,false,true,true,5"},
      {"f.loop = true; f.useTimer = 1; [f.loop, app.fsLoop, app.fsUseTimer]", "true,true,true"},
      {"f.escapeExits = false", Throws("NotAllowedError")},
      {"app.fsEscape = false", Throws("NotAllowedError")},
      {"f.escapeExits = true; app.fsClick = false; [f.escapeExits, f.clickAdvances]", "true,false"},
  });
  // The document's settings were its window's own.
  Expect({{"[app.fs.loop, app.fs.useTimer]", "false,false"},
          {"app.fsEscape = false; app.fs.escapeExits", "false"}});
}

// Out-of-range values meet two fates. The delay is clamped: -4 becomes 0, 1e12 becomes the largest
// signed 32-bit integer, and NaN becomes 0. The cursor drops its fraction, 1.8 to 1, but throws
// for 3 or NaN. An unknown transition leaves the last one in place, hence Dissolve after Nope.
// Full cyan comes back as RGB 0, 1, 1, each part being one minus its ink.
TEST_F(FullScreen, ValuesAreKeptInRange) {
  Expect({
      {"var f = app.fs; f.timeDelay = -4; var low = f.timeDelay; f.timeDelay = 1e12;"
       "var high = f.timeDelay; f.timeDelay = NaN; [low, high, f.timeDelay]",
       "0,2147483647,0"},
      {"f.cursor = 1.8; f.cursor", "1"},
      {"f.cursor = 3", Throws("RangeError")},
      {"f.cursor = NaN", Throws("RangeError")},
      {"f.defaultTransition = 'Dissolve'; f.defaultTransition = 'Nope'; app.fsTransition",
       "Dissolve"},
      {"f.defaultTransition = 'NoTransition'; JSON.stringify(f.defaultTransition)", R"("")"},
      {"f.backgroundColor = ['CMYK', 1, 0, 0, 0]; JSON.stringify(app.fsColor)", R"(["RGB",0,1,1])"},
      {"var t = f.transitions; [t.includes('Dissolve'), t.includes('WipeUp'), t.includes('Wipe')]",
       "true,true,false"},
      {"f.isFullScreen = true; var on = app.fullscreen; app.fullscreen = false; [on, "
       "f.isFullScreen]",
       "true,false"},
  });
}

// A style with directions is listed as its directions; its own name is still a transition.
TEST_F(FullScreen, TransitionsAreTheViewersStylesAndTheirDirections) {
  // Blinds is missing from the list, which has only BlindsHorizontal and BlindsVertical, yet it
  // can be set.
  Expect({
      {"app.fs.transitions.join(' ')",
       "Replace SplitHorizontalIn SplitHorizontalOut SplitVerticalIn SplitVerticalOut "
       "BlindsHorizontal BlindsVertical BoxIn BoxOut WipeRight WipeUp WipeLeft WipeDown Dissolve "
       "GlitterRight GlitterDown GlitterDownRight FlyRight FlyDown PushRight PushDown CoverRight "
       "CoverDown UncoverRight UncoverDown Fade"},
      {"app.fs.defaultTransition = 'Blinds'; app.fs.defaultTransition", "Blinds"},
      {"app.fs.defaultTransition = 'Blinds.0'; app.fs.defaultTransition", "Blinds"},
  });
}

}  // namespace
