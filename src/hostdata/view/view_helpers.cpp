// Document windows, device rectangles, menu items and the user-interface language.
#include "hostdata/view/view_helpers.h"

#include <cstring>
#include <string_view>

#include "foundation/c_strings.h"
#include "foundation/extension.h"
#include "foundation/host_error.h"
#include "foundation/text.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

namespace {

// The name of every separator that the program adds, whatever its record says.
constexpr char kSeparatorName[] = "Tezra:Separator";
constexpr char kSeparatorTitle[] = "-";

QSFixed DeviceToFixed(int32_t value) {
  if (value < INT16_MIN) return INT32_MIN;
  if (value > INT16_MAX) return INT32_MAX;
  return value * kFixedOne;
}

bool LanguageIs(const char* code) {
  const char* language = HostApplication_GetLanguage();
  return language && std::strcmp(language, code) == 0;
}

}  // namespace

QVDoc QFCosDocGetQVDoc(CosDoc objects) {
  const PDDoc doc = HostDocument_DocFromCosDocument(objects);
  return doc ? HostApplication_DocFromPDDoc(doc) : nullptr;
}

void QVRectToFixedRect(const QVRect& in, QSFixedRect& out) {
  out = {.left = DeviceToFixed(in.left),
         .top = DeviceToFixed(in.top),
         .right = DeviceToFixed(in.right),
         .bottom = DeviceToFixed(in.bottom)};
}

void QVRectToFixedRectWithFlip(const QVRect& in, QSFixedRect& out) {
  QVRectToFixedRect(in, out);
  std::swap(out.top, out.bottom);
}

void QSFixedRectRoundToQVRect(const QSFixedRect& in, QVRect& out) {
  const auto round = [](QSFixed value) {
    return static_cast<int32_t>((int64_t{value} + 0x8000) >> 16);
  };
  out = {round(in.left), round(in.top), round(in.right), round(in.bottom)};
}

bool QFQVRectPointInRect(const QVRect& rect, int32_t x, int32_t y) {
  return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

QVRect QSFixedUserRectToQVDevRect(QVPageView view, const QSFixedRect& rect) {
  QSFixedMatrix matrix;
  HostApplication_PageViewGetPageToDeviceMatrix(view, &matrix);
  QSFixedRect device;
  HostUtility_TransformFixedRect(&device, &matrix, &rect);
  QVRect out;
  QSFixedRectRoundToQVRect(device, out);
  std::swap(out.top, out.bottom);
  return out;
}

void QFQVPageViewSetAnnotRect(QVPageView view, PDAnnot annotation, const QVRect& deviceRect) {
  const QSFixedRect user = HostApplication_PageViewDeviceRectToPage(view, &deviceRect);
  // The annotation keeps its rectangle when the new one cannot be set.
  CatchHostError([&] { HostDocument_AnnotSetRect(annotation, user); });
}

void QFQVPageViewFrameAnnot(QVPageView view, PDAnnot annotation, const PDColorValueRec& color,
                            uint16_t lineWidth, bool withHandles) {
  const QVRect frame = HostApplication_PageViewGetAnnotDeviceRect(view, annotation);
  const PDColorValueRec saved = HostApplication_PageViewGetColor(view);
  HostApplication_PageViewSetColor(view, &color);
  const OnExit restore(
      [&] { IgnoreErrors([&] { HostApplication_PageViewSetColor(view, &saved); }); });
  if (withHandles) {
    HostApplication_PageViewDrawRectHandles(view, &frame, true, false, nullptr, 0);
  } else {
    HostApplication_PageViewDrawRectOutline(view, &frame, lineWidth, nullptr, 0);
  }
}

void PIQVMenuAddMenuItemWithParams(QVMenu menu, const AddMenuItemParams& params) {
  CQSText title;
  if (params.titleId >= 0) {
    title.set(params.titleId);
  } else if (params.titleText) {
    title.set(params.titleText);
  } else {
    title.set(params.name ? params.name : "", CQSText::kLanguageEncoding);
  }
  const bool separator = title.compare(CQSText::FromUtf8(kSeparatorTitle).get()) == 0;
  const char* name = separator ? kSeparatorName : params.name;

  const QVMenuItem item =
      HostApplication_NewMenuItemWithText(title.get(), name, params.submenu, params.longMenusOnly,
                                          params.shortcut, params.flags, params.icon, gExtensionID);
  const Owned<QVMenuItem, HostApplication_ReleaseMenuItem> owned(item);
  if (params.execute) {
    HostApplication_SetMenuItemExecuteProc(item, MakeCallback(params.execute), params.clientData);
  }
  if (params.computeEnabled) {
    HostApplication_SetMenuItemComputeEnabledProc(item, MakeCallback(params.computeEnabled),
                                                  params.clientData);
  }
  if (params.computeMarked) {
    HostApplication_SetMenuItemComputeMarkedProc(item, MakeCallback(params.computeMarked),
                                                 params.clientData);
  }
  if (params.removed) {
    HostApplication_SetMenuItemExtraProc(item, MakeCallback(params.removed), params.clientData);
  }
  HostApplication_AddMenuItem(menu, item, params.position);
}

void PIQVMenuAddSeparator(QVMenu menu, int32_t position) {
  PIQVMenuAddMenuItemWithParams(menu, {.name = kSeparatorTitle, .position = position});
}

void PIQVMenuAddMenuItemSuper(QVMenu menu, const char* name, StrIDS titleId, QVExecuteProc execute,
                              QVComputeProc computeEnabled, QVComputeProc computeMarked,
                              QVMenu submenu, char shortcut, int16_t flags, QVIcon icon,
                              int32_t position, void* clientData) {
  PIQVMenuAddMenuItemWithParams(menu, {.titleId = titleId,
                                       .name = name,
                                       .submenu = submenu,
                                       .shortcut = shortcut,
                                       .flags = flags,
                                       .icon = icon,
                                       .position = position,
                                       .clientData = clientData,
                                       .execute = execute,
                                       .computeEnabled = computeEnabled,
                                       .computeMarked = computeMarked});
}

void PIQVMenuAddMenuItemEx(QVMenu menu, const char* title, StrIDS titleId, QVExecuteProc execute,
                           QVComputeProc computeEnabled, QVComputeProc computeMarked,
                           QVMenu submenu, char shortcut, int16_t flags, int32_t position,
                           void* clientData) {
  const CQSText text = [&] {
    CQSText made;
    made.set(title ? title : "", CQSText::kLanguageEncoding);
    if (title && std::string_view(title).starts_with("\xFE\xFF")) {
      // Marked UTF-16 ends at its first zero unit, not at its first zero byte.
      made = CQSText::FromPdfText(std::string_view(title, 2 + miUCSStrlen(title + 2)));
    }
    return made;
  }();
  PIQVMenuAddMenuItemWithParams(menu, {.titleId = titleId,
                                       .titleText = text.get(),
                                       .submenu = submenu,
                                       .shortcut = shortcut,
                                       .flags = flags,
                                       .position = position,
                                       .clientData = clientData,
                                       .execute = execute,
                                       .computeEnabled = computeEnabled,
                                       .computeMarked = computeMarked});
}

void PIQVMenuAddMenuItemEx(QVMenu menu, const char* name, StrIDS titleId, QVExecuteProc execute,
                           QVComputeProc computeEnabled, QVComputeProc computeMarked,
                           QVMenu submenu, int32_t position, void* clientData) {
  PIQVMenuAddMenuItemWithParams(menu, {.titleId = titleId,
                                       .name = name,
                                       .submenu = submenu,
                                       .position = position,
                                       .clientData = clientData,
                                       .execute = execute,
                                       .computeEnabled = computeEnabled,
                                       .computeMarked = computeMarked});
}

bool QFQVLanguageIsJPN() { return LanguageIs("JPN"); }
bool QFQVLanguageIsCHT() { return LanguageIs("CHT"); }
bool QFQVLanguageIsCHS() { return LanguageIs("CHS"); }
bool QFQVLanguageIsKOR() { return LanguageIs("KOR"); }

bool QFQVLanguageIsCJK() {
  return QFQVLanguageIsJPN() || QFQVLanguageIsCHT() || QFQVLanguageIsCHS() || QFQVLanguageIsKOR();
}

QSFixed QFGetDefaultFontSize() { return QFQVLanguageIsJPN() ? 0xA8000 : 12 * kFixedOne; }
