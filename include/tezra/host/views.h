// The viewer's views: the boxes, labels, fields and buttons of which its bars are made. A plug-in
// fetches each class's table from HostShell; a derived class's table holds only what it adds.
#pragma once

#include "tezra/host/application.h"
#include "tezra/host/menus.h"
#include "tezra/host/table.h"

using QVView = struct _t_QVView*;

// Why a view is asked to take the focus.
enum class QVFocusReason : int32_t { kProgram, kTab, kClick };

// Where a container puts children that do not fill it.
enum class QVAlign : int32_t { kDefault, kStart, kCenter, kEnd, kFill };

// When a combo box runs its procedure: on Return, on choosing an entry from its list, or both.
enum class QVExecutePolicy : int32_t { kOnReturn, kOnSelection, kOnBoth };

// Font flags of a label and text attributes of a button.
constexpr uint32_t kQVFontBold = 1;
constexpr uint32_t kQVFontItalic = 2;
constexpr uint32_t kQVFontSmall = 4;
constexpr uint32_t kQVShowLabel = 1;

// The host calls this once a view is gone, after which its handle must not be used.
using QVViewDeathProc = void (*)(QVView view, void* clientData);
// A click, double click or right click on a view, or a button pressed.
using QVViewProc = void (*)(QVView view, void* clientData);
// A combo box's text executed.
using QVViewTextProc = void (*)(QVView view, QSConstText text, void* clientData);
using QVViewDecideFocusProc = bool (*)(QVView view, QVFocusReason reason, void* clientData);
using QVViewComputeProc = bool (*)(QVView view, void* clientData);
using QVViewComputeIconProc = QVIcon (*)(QVView view, void* clientData);
// Builds views inside the parent and answers the outermost one, or null for none.
using QVViewCreateProc = QVView (*)(QVView parent, void* clientData);

#define TEZRA_TABLE HostBaseView
#define TEZRA_OPERATIONS "tezra/host/views/base_view.def"
#include "tezra/host/table.inc"

#define TEZRA_TABLE HostContainerView
#define TEZRA_OPERATIONS "tezra/host/views/container_view.def"
#include "tezra/host/table.inc"

#define TEZRA_TABLE HostTableContainerView
#define TEZRA_OPERATIONS "tezra/host/views/table_container_view.def"
#include "tezra/host/table.inc"

#define TEZRA_TABLE HostStaticTextView
#define TEZRA_OPERATIONS "tezra/host/views/static_text_view.def"
#include "tezra/host/table.inc"

#define TEZRA_TABLE HostPropertyButtonView
#define TEZRA_OPERATIONS "tezra/host/views/property_button_view.def"
#include "tezra/host/table.inc"

#define TEZRA_TABLE HostComboBoxView
#define TEZRA_OPERATIONS "tezra/host/views/combo_box_view.def"
#include "tezra/host/table.inc"
