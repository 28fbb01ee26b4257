// Between the program and the viewer: document windows, device rectangles, menu items and the
// user-interface language.
#pragma once

#include "foundation/string_ids.h"
#include "tezra/host/documents.h"
#include "tezra/host/menus.h"
#include "tezra/types.h"

// The window that shows the document of these objects, or null.
// Contract only: nothing in Tezra calls it.
QVDoc QFCosDocGetQVDoc(CosDoc objects);

// A coordinate beyond what 16.16 holds saturates.
void QVRectToFixedRect(const QVRect& in, QSFixedRect& out);
// The same with top and bottom swapped, as user space has them.
void QVRectToFixedRectWithFlip(const QVRect& in, QSFixedRect& out);
// To the nearest unit, halves upward.
void QSFixedRectRoundToQVRect(const QSFixedRect& in, QVRect& out);
// A rectangle of the user space of the view's page in its device space, rounded, top above bottom.
QVRect QSFixedUserRectToQVDevRect(QVPageView view, const QSFixedRect& rect);
// Gives the annotation the rectangle of the device rectangle on the view's page; when the host
// refuses, it keeps its own.
void QFQVPageViewSetAnnotRect(QVPageView view, PDAnnot annotation, const QVRect& deviceRect);
// Draws a frame around the annotation on the view in the colour, with lines of that width or as
// the handles that resize it; the view keeps its own colour.
void QFQVPageViewFrameAnnot(QVPageView view, PDAnnot annotation, const PDColorValueRec& color,
                            uint16_t lineWidth, bool withHandles);

// The edges count as inside.
bool QFQVRectPointInRect(const QVRect& rect, int32_t x, int32_t y);

// Everything about a menu item to be added. An item titled "-" is a separator, whatever its name.
struct AddMenuItemParams {
  StrIDS titleId = StrIDS(-1);  // A localised title, unless negative.
  const char* name = nullptr;   // Language-independent; also the title when there is no other.
  QSConstText titleText = nullptr;
  QVMenu submenu = nullptr;
  bool longMenusOnly = false;
  char shortcut = 0;
  int16_t flags = 0;
  QVIcon icon = nullptr;
  int32_t position = kAppendPosition;
  void* clientData = nullptr;
  QVExecuteProc execute = nullptr;
  QVComputeProc computeEnabled = nullptr;
  QVComputeProc computeMarked = nullptr;
  QVExecuteProc removed = nullptr;  // Run when the item leaves its menu.
};

void PIQVMenuAddMenuItemWithParams(QVMenu menu, const AddMenuItemParams& params);
void PIQVMenuAddSeparator(QVMenu menu, int32_t position);
void PIQVMenuAddMenuItemSuper(QVMenu menu, const char* name, StrIDS titleId, QVExecuteProc execute,
                              QVComputeProc computeEnabled, QVComputeProc computeMarked,
                              QVMenu submenu, char shortcut, int16_t flags, QVIcon icon,
                              int32_t position, void* clientData);
// An item without a language-independent name, titled by the id or else by the bytes: marked
// UTF-16, which ends in a zero unit, or in the language's encoding.
void PIQVMenuAddMenuItemEx(QVMenu menu, const char* title, StrIDS titleId, QVExecuteProc execute,
                           QVComputeProc computeEnabled, QVComputeProc computeMarked,
                           QVMenu submenu, char shortcut, int16_t flags, int32_t position,
                           void* clientData);
void PIQVMenuAddMenuItemEx(QVMenu menu, const char* name, StrIDS titleId, QVExecuteProc execute,
                           QVComputeProc computeEnabled, QVComputeProc computeMarked,
                           QVMenu submenu, int32_t position, void* clientData);

bool QFQVLanguageIsJPN();
bool QFQVLanguageIsCHT();
bool QFQVLanguageIsCHS();
bool QFQVLanguageIsKOR();
bool QFQVLanguageIsCJK();
// 10.5 points for Japanese, else 12.
QSFixed QFGetDefaultFontSize();
