// `app.fs` and the older full-screen properties of `app`: the viewer's presentation mode and its
// settings, which are those of the running script's window, or else of the application.
#include "objects/app/full_screen.h"

#include <cmath>

#include "foundation/host_error.h"
#include "hostdata/cos/colors.h"
#include "hostdata/pdf/transitions.h"
#include "runtime/clients.h"
#include "runtime/conversions.h"
#include "runtime/members.h"
#include "runtime/script.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"
#include "tezra/numbers.h"

namespace {

using enum AppPreference;

constexpr char kFullScreenClass[] = "FullScreen";
// The name by which scripts ask for no transition; it is stored as an empty name.
constexpr std::string_view kNoTransition = "NoTransition";

// One row makes two properties, one on `app.fs` and one on `app`, over the same preference. The
// last field guards only turning the flag off.
struct FullScreenFlag {
  const char* name;
  const char* legacyName;
  AppPreference key;
  bool clearingNeedsPrivilege;
};

// A row's index is the template argument of its getter and setter, and the member lists take their
// length from this table, so a new row needs no other code.
constexpr FullScreenFlag s_FullScreenBoolMap[] = {
    {"useTimer", "fsUseTimer", kFullScreenUseTimer, false},
    {"usePageTiming", "fsUsePageTiming", kFullScreenPageTiming, false},
    {"loop", "fsLoop", kFullScreenLoop, false},
    {"escapeExits", "fsEscape", kFullScreenEscape, true},
    {"clickAdvances", "fsClick", kFullScreenClick, false},
};

// Made once, by the first reading of `app.fs`, and kept.
TZObject s_FullScreenObject = nullptr;

// The window of the document behind the running script's `this`. Callers take a null answer to
// mean that the application's own preference applies.
QVDoc ThisWindow() {
  const TZObject self = TZExecGetThis();
  return HostApplication_DocFromPDDoc(self ? GetPrivate<PDDoc>(self, kPDDocKey) : nullptr);
}

// Takes the code that CatchHostError answers, where zero means success, and raises the script
// exception only after the host calls have been left.
void RaiseOnHostError(QSErrorCode error) {
  if (error) throw ScriptError::Raise(error);
}

template <size_t kRow>
bool GetFlag(Call&) {
  const AppPreference key = s_FullScreenBoolMap[kRow].key;
  return OrOnHostError(false, [&] {
    const QVDoc window = ThisWindow();
    // The application keeps the flag as a number, and whatever is not 0 counts as on.
    return window ? HostShell_GetDocPrefBool(window, key)
                  : HostApplication_GetAppPreference(key).number != 0;
  });
}

// Leaving full screen only by a click or a timer is the user's choice alone.
template <size_t kRow>
void SetFlag(Call& call, bool on) {
  const FullScreenFlag& row = s_FullScreenBoolMap[kRow];
  // Comes before either write, so a refused script changes nothing. Setting `escapeExits` to false
  // needs a batch or console context; setting it to true does not.
  if (row.clearingNeedsPrivilege && !on) call.RequirePrivilege(kBatchOrConsole);
  if (const QVDoc window = ThisWindow()) return HostShell_SetDocPrefBool(window, row.key, on);
  HostApplication_SetAppPreference(row.key, {.number = on});
}

template <size_t kRow, bool kLegacy>
constexpr Member FlagMember() {
  const FullScreenFlag& row = s_FullScreenBoolMap[kRow];
  return Property<GetFlag<kRow>, SetFlag<kRow>>(kLegacy ? row.legacyName : row.name);
}

// Expands the indexes 0 to 4 into one member for each row, under the new or the legacy names.
template <bool kLegacy, size_t... kRows>
constexpr std::array<Member, sizeof...(kRows)> FlagMembers(std::index_sequence<kRows...>) {
  return {FlagMember<kRows, kLegacy>()...};
}

// A host error does not make the viewer full screen.
bool GetIsFullScreen(Call&) {
  return OrOnHostError(false, [] { return HostApplication_IsFullScreen(); });
}

void SetIsFullScreen(Call&, bool on) {
  RaiseOnHostError(CatchHostError([&] {
    if (on) {
      HostApplication_BeginFullScreen(HostApplication_GetAppPreference(kFullScreenColor).color);
    } else if (HostApplication_IsFullScreen()) {
      HostApplication_EndFullScreen();
    }
  }));
}

// A transition with directions stands for its variants.
std::vector<std::string> GetTransitions(Call&) {
  std::vector<std::string> names;
  const int32_t count = QVAppGetNumTransitions();
  // An entry with directions is followed by that many variants, and its own name is skipped. With
  // 5 entries where entry 1 has 2 directions, the names are those of 0, 2, 3 and 4.
  for (int32_t index = 0; index < count; ++index) {
    const int32_t directions = QVAppGetNthTransDirectionCount(index);
    const int32_t first = directions < 1 ? index : index + 1;
    // The cap keeps a direction count that runs past the end of the list from reading beyond the
    // last entry.
    const int32_t last = directions < 1 ? index : std::min(index + directions, count - 1);
    for (int32_t variant = first; variant <= last; ++variant) {
      names.emplace_back(HostKernel_AtomToString(QVAppGetNthTransitionName(variant)));
    }
    // Steps over the variants just listed, which would otherwise be visited again as entries of
    // their own.
    index = last;
  }
  return names;
}

void GetDefaultTransition(Call& call) {
  // Stays empty after a host error, a null atom or a null text, and then no value is returned.
  std::optional<std::string> name;
  CatchHostError([&] {
    if (const QVDoc window = ThisWindow()) {
      const QSAtom atom = HostShell_GetDocPrefAtom(window, kFullScreenTransition);
      if (atom != kNullAtom) name = HostKernel_AtomToString(atom);
    } else if (const char* text = HostApplication_GetAppPreference(kFullScreenTransition).text) {
      name = text;
    }
  });
  if (name) call.Return(*name);
}

// A name that the viewer does not know changes nothing.
void SetDefaultTransition(Call&, std::string name) {
  // Must come before the atom is made. The emptied name then skips the validity test below and is
  // stored as it is.
  if (name == kNoTransition) name.clear();
  RaiseOnHostError(CatchHostError([&] {
    const QSAtom atom = HostKernel_AtomFromString(name.c_str());
    if (!name.empty() && !QVAppTransitionNameIsValid(atom)) return;
    if (const QVDoc window = ThisWindow()) {
      HostShell_SetDocPrefAtom(window, kFullScreenTransition, atom);
    } else {
      HostApplication_SetAppPreference(kFullScreenTransition, {.text = name.c_str()});
    }
  }));
}

// Lets host errors through, so callers wrap it; the getters then answer 0.
int32_t ReadInteger(AppPreference key) {
  const QVDoc window = ThisWindow();
  return window ? HostShell_GetDocPrefInt(window, key)
                : HostApplication_GetAppPreference(key).number;
}

// Lets host errors through as well; the setters catch them and raise them to the script.
void WriteInteger(AppPreference key, int32_t value) {
  if (const QVDoc window = ThisWindow()) return HostShell_SetDocPrefInt(window, key, value);
  HostApplication_SetAppPreference(key, {.number = value});
}

uint32_t GetTimeDelay(Call&) {
  return OrOnHostError(0u, [] { return static_cast<uint32_t>(ReadInteger(kFullScreenDelay)); });
}

// Seconds, from 0; a delay that is no number is none.
void SetTimeDelay(Call&, double seconds) {
  // NaN and -3 both give 0. The rest goes through Saturate, since a plain cast of a double beyond
  // the range of int32_t is undefined.
  const int32_t delay = std::isnan(seconds) || seconds < 0 ? 0 : Saturate(seconds);
  RaiseOnHostError(CatchHostError([&] { WriteInteger(kFullScreenDelay, delay); }));
}

TZObject GetBackgroundColor(Call& call) {
  PDColorValueRec color{};
  // Set beforehand so that the script still gets a colour after a host error or when none is
  // stored.
  QFPDColorValueSet(color, PDColorSpace::kGray, 0, 0, 0, 0);
  CatchHostError([&] {
    const QVDoc window = ThisWindow();
    const PDColorValueRec* stored = window
                                        ? HostShell_GetDocPrefColor(window, kFullScreenColor)
                                        : HostApplication_GetAppPreference(kFullScreenColor).color;
    // Copies the record while still inside the guard, so the host's pointer is not used after it.
    if (stored) color = *stored;
  });
  return QTZUtilNewColor(call.context(), &color);
}

// Kept as RGB, whatever space it was given in.
void SetBackgroundColor(Call& call, TZVal value) {
  PDColorValueRec color{};
  RaiseOnHostError(CatchHostError([&] {
    // Reading and converting come before the write, so a host error in either leaves the stored
    // colour as it was.
    QTZUtilUnloadColor(call.context(), value, &color);
    QFPDColorValueConvert(color, PDColorSpace::kRGB);
    if (const QVDoc window = ThisWindow()) {
      HostShell_SetDocPrefColor(window, kFullScreenColor, &color);
    } else {
      HostApplication_SetAppPreference(kFullScreenColor, {.color = &color});
    }
  }));
}

int32_t GetCursor(Call&) {
  return OrOnHostError(0, [] { return ReadInteger(kFullScreenCursor); });
}

void SetCursor(Call&, double behaviour) {
  // Written as a negation so that NaN, for which both comparisons are false, is refused too. The
  // cast below then drops the fraction: 1.7 is stored as 1, while 2.5 and -0.5 are out of range.
  if (!(behaviour >= 0 && behaviour <= 2)) throw ScriptError::Range();
  RaiseOnHostError(
      CatchHostError([&] { WriteInteger(kFullScreenCursor, static_cast<int32_t>(behaviour)); }));
}

constexpr auto kFlagIndexes = std::make_index_sequence<std::size(s_FullScreenBoolMap)>();
constexpr auto kFlagMembers = FlagMembers<false>(kFlagIndexes);
constexpr auto kLegacyFlagMembers = FlagMembers<true>(kFlagIndexes);

constexpr Member kFullScreenMembers[] = {
    Property<GetIsFullScreen, SetIsFullScreen>("isFullScreen"),
    Getter<GetTransitions>("transitions"),
    Property<GetDefaultTransition, SetDefaultTransition>("defaultTransition"),
    Property<GetTimeDelay, SetTimeDelay>("timeDelay"),
    Property<GetBackgroundColor, SetBackgroundColor>("backgroundColor"),
    Property<GetCursor, SetCursor>("cursor"),
};

// These share their getters and setters with `app.fs`, so a change under one name is seen under
// the other. `transitions` has no legacy name.
constexpr Member kLegacyMembers[] = {
    Property<GetDefaultTransition, SetDefaultTransition>("fsTransition"),
    Property<GetTimeDelay, SetTimeDelay>("fsTimeDelay"),
    Property<GetBackgroundColor, SetBackgroundColor>("fsColor"),
    Property<GetIsFullScreen, SetIsFullScreen>("fullscreen"),
    Property<GetCursor, SetCursor>("fsCursor"),
};

void GetFullScreen(Call& call) {
  if (!s_FullScreenObject) {
    const TZObject object = TZObjectCreate(call.context(), kTemporary, kFullScreenClass, nullptr);
    // Nothing is stored on failure, so the next reading tries again.
    if (!object) return;
    // Every later reader gets this same object, so it is not left tied to the scope of the first.
    TZObjectSetParent(object, nullptr);
    AddMembers(object, kFlagMembers);
    AddMembers(object, kFullScreenMembers);
    // The object was created as temporary; this reference keeps the static pointer valid between
    // calls.
    TZObjectAcquire(object);
    // Stored last, so an exception while members are added cannot leave a half-equipped object
    // behind for later readings.
    s_FullScreenObject = object;
  }
  call.Return(s_FullScreenObject);
}

constexpr Member kAppMembers[] = {Getter<GetFullScreen>("fs")};

// Puts the older names directly on the `app` object, while `fs` is only a getter, whose object is
// made when a script first reads it.
void AddFullScreenMembers(TZContext, TZObject app) {
  AddMembers(app, kAppMembers);
  AddMembers(app, kLegacyFlagMembers);
  AddMembers(app, kLegacyMembers);
}

}  // namespace

void QTZFullScreenInit() { TZRegisterClientTZObject(AddFullScreenMembers, "App"); }
