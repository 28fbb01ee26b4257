// What an alert shows.
#pragma once

#include "tezra/types.h"

enum class AlertIcon : int32_t { kNone, kStop, kCaution, kNote, kQuestion };

enum class AlertButtons : int16_t { kOnlyLabelled, kOk, kOkCancel, kYesNo, kYesNoCancel };

enum class BeepKind : int32_t { kError, kWarning, kQuestion, kStatus, kDefault };

// The texts stay the caller's, and may be null.
struct QVAlertParams {
  size_t size = sizeof(QVAlertParams);
  QVDoc owner = nullptr;
  QSConstText title = nullptr;
  AlertIcon icon = AlertIcon::kNone;
  QSConstText message = nullptr;
  bool beep = false;
  AlertButtons buttons = AlertButtons::kOnlyLabelled;
  QSConstText labels[3] = {};  // Each renames the set's button in its place, or adds one.
  bool hasCheckBox = false;
  QSConstText checkBoxLabel = nullptr;
  bool checked = false;  // In and out.
  // Its first button gives a document a right that it lacks, such as sending data to a site: an
  // answer given in advance must name the question.
  bool grantsRight = false;
};
