// The view wrappers: each operation hands the wrapper's view to one entry of its class's table.
#include "ui/views/qv_views.h"

#include "foundation/host_error.h"

namespace {

// Fetches a class's table the first time that one of its wrappers is made.
template <class Table>
void Fetch(const Table*& table, const Table* (*get)()) {
  if (!table) table = get();
}

}  // namespace

// Every view.

CQVBaseView::CQVBaseView() {
  Fetch<HostBaseViewTable>(s_QVBaseViewFTab, HostShell_GetBaseViewTable);
}

CQVBaseView::~CQVBaseView() {
  if (!view_) return;
  IgnoreErrors([&] {
    HostBaseView_RemoveDeathProc(view_, MarkDeadCallback, this);
    HostBaseView_Destroy(view_);
  });
}

void CQVBaseView::Adopt(QVView view) {
  view_ = view;
  if (view_) HostBaseView_AddDeathProc(view_, MarkDeadCallback, this);
}

void CQVBaseView::MarkDeadCallback(QVView view, void* wrapper) {
  auto& self = *static_cast<CQVBaseView*>(wrapper);
  HostBaseView_RemoveDeathProc(view, MarkDeadCallback, wrapper);
  self.view_ = nullptr;
}

void CQVBaseView::InvalidateRect(const QVRect* area) { Forward(HostBaseView_InvalidateRect, area); }
void CQVBaseView::GetParentRect(QVRect* rect) const { Forward(HostBaseView_GetParentRect, rect); }
void CQVBaseView::GetAperture(QVRect* rect) const { Forward(HostBaseView_GetAperture, rect); }
void CQVBaseView::GetClientRect(QVRect* rect) const { Forward(HostBaseView_GetClientRect, rect); }
void CQVBaseView::Show(bool show) { Forward(HostBaseView_Show, show); }
bool CQVBaseView::IsSetVisible() const { return Forward(HostBaseView_IsSetVisible); }
bool CQVBaseView::IsVisible() const { return Forward(HostBaseView_IsVisible); }
void CQVBaseView::Enable(bool enable) { Forward(HostBaseView_Enable, enable); }
bool CQVBaseView::IsEnabled() const { return Forward(HostBaseView_IsEnabled); }
bool CQVBaseView::IsSetEnabled() const { return Forward(HostBaseView_IsSetEnabled); }
void CQVBaseView::Select(bool select) { Forward(HostBaseView_Select, select); }
bool CQVBaseView::IsSelected() const { return Forward(HostBaseView_IsSelected); }
void CQVBaseView::ForwardClickToParent() { Forward(HostBaseView_ForwardClickToParent); }
void CQVBaseView::ForwardRightClickToParent() { Forward(HostBaseView_ForwardRightClickToParent); }
void CQVBaseView::SetWantsHiddenDisabledScrollbars(bool wants) {
  Forward(HostBaseView_SetWantsHiddenDisabledScrollbars, wants);
}
void CQVBaseView::Reparent(const CQVBaseView& parent) {
  if (parent.view_) Forward(HostBaseView_Reparent, parent.view_);
}
void CQVBaseView::SetScrollAmounts(int32_t horizontal, int32_t vertical) {
  Forward(HostBaseView_SetScrollAmounts, horizontal, vertical);
}
void CQVBaseView::ScrollTo(int32_t x, int32_t y) { Forward(HostBaseView_ScrollTo, x, y); }
QVView CQVBaseView::GetParent() const { return Forward(HostBaseView_GetParent); }
bool CQVBaseView::HasFocus() const { return Forward(HostBaseView_HasFocus); }
void CQVBaseView::SetFocus(QVFocusReason reason) { Forward(HostBaseView_SetFocus, reason); }
bool CQVBaseView::CanDecideFocus() const { return Forward(HostBaseView_CanDecideFocus); }
bool CQVBaseView::DecideFocus(QVFocusReason reason) {
  return Forward(HostBaseView_DecideFocus, reason);
}
bool CQVBaseView::DescendentHasFocus() const { return Forward(HostBaseView_DescendentHasFocus); }
void CQVBaseView::SetFocusController(const CQVBaseView* controller) {
  Forward(HostBaseView_SetFocusController, ViewOf(controller));
}
bool CQVBaseView::ArbitrateFocus(QVFocusReason reason) {
  return Forward(HostBaseView_ArbitrateFocus, reason);
}
void CQVBaseView::SetDecideFocusProc(QVViewDecideFocusProc proc, void* clientData) {
  Forward(HostBaseView_SetDecideFocusProc, proc, clientData);
}
void CQVBaseView::GetText(QSText text) const { Forward(HostBaseView_GetText, text); }
void CQVBaseView::SetText(QSConstText text) { Forward(HostBaseView_SetText, text); }

// Containers.

CQVContainerView::CQVContainerView() {
  Fetch<HostContainerViewTable>(s_QVContainerViewFTab, HostShell_GetContainerViewTable);
}

CQVContainerView::CQVContainerView(QVView parent, const char* name) : CQVContainerView() {
  Adopt(HostContainerView_New(parent, name));
}

void CQVContainerView::SetGlobalOffsets(int32_t offset) {
  Forward(HostContainerView_SetGlobalOffsets, offset);
}
void CQVContainerView::SetTopOffset(int32_t offset) {
  Forward(HostContainerView_SetTopOffset, offset);
}
void CQVContainerView::SetLeftOffset(int32_t offset) {
  Forward(HostContainerView_SetLeftOffset, offset);
}
void CQVContainerView::SetBottomOffset(int32_t offset) {
  Forward(HostContainerView_SetBottomOffset, offset);
}
void CQVContainerView::SetRightOffset(int32_t offset) {
  Forward(HostContainerView_SetRightOffset, offset);
}
void CQVContainerView::ResetOffsets() { Forward(HostContainerView_ResetOffsets); }
void CQVContainerView::SetHAlign(QVAlign align) { Forward(HostContainerView_SetHAlign, align); }
void CQVContainerView::SetVAlign(QVAlign align) { Forward(HostContainerView_SetVAlign, align); }
void CQVContainerView::ResetAlignments() { Forward(HostContainerView_ResetAlignments); }
bool CQVContainerView::HasBorder() const { return Forward(HostContainerView_HasBorder); }
bool CQVContainerView::GetBorderColor(PDColorValueRec* color) const {
  return Forward(HostContainerView_GetBorderColor, color);
}
void CQVContainerView::SetBorderColor(const PDColorValueRec* color) {
  Forward(HostContainerView_SetBorderColor, color);
}
void CQVContainerView::SetBorderThicknesses(const QVRect& thicknesses) {
  Forward(HostContainerView_SetBorderThicknesses, &thicknesses);
}
void CQVContainerView::GetBorderThicknesses(QVRect* thicknesses) const {
  Forward(HostContainerView_GetBorderThicknesses, thicknesses);
}
void CQVContainerView::ClearBorder() { Forward(HostContainerView_ClearBorder); }
void CQVContainerView::SetBackgroundBrush(const PDColorValueRec* color) {
  Forward(HostContainerView_SetBackgroundBrush, color);
}
void CQVContainerView::SetIgnoreChild(const CQVBaseView& child, bool ignore) {
  if (child.GetView()) Forward(HostContainerView_SetIgnoreChild, child.GetView(), ignore);
}
void CQVContainerView::SetForwardClicksToParent(bool forward) {
  Forward(HostContainerView_SetForwardClicksToParent, forward);
}
void CQVContainerView::SetExpandAndPadHorizontally(bool expand) {
  Forward(HostContainerView_SetExpandAndPadHorizontally, expand);
}
void CQVContainerView::SetExpandAndPadVertically(bool expand) {
  Forward(HostContainerView_SetExpandAndPadVertically, expand);
}
void CQVContainerView::SetCursor(QVCursor cursor) { Forward(HostContainerView_SetCursor, cursor); }
void CQVContainerView::SetFocus() { Forward(HostContainerView_SetFocus); }
void CQVContainerView::SetMinWidth(int32_t width) { Forward(HostContainerView_SetMinWidth, width); }
void CQVContainerView::SetFramedView(const CQVBaseView* framed) {
  Forward(HostContainerView_SetFramedView, ViewOf(framed));
}

// Table containers.

CQVTableContainerView::CQVTableContainerView(QVView parent, const char* name) {
  Fetch<HostTableContainerViewTable>(s_QVTableContainerViewFTab,
                                     HostShell_GetTableContainerViewTable);
  Adopt(HostTableContainerView_New(parent, name));
}

void CQVTableContainerView::SetNumColumns(int32_t columns) {
  if (columns > 0) Forward(HostTableContainerView_SetNumColumns, columns);
}
int32_t CQVTableContainerView::GetNumColumns() const {
  return Forward(HostTableContainerView_GetNumColumns);
}
void CQVTableContainerView::SetGutters(int32_t horizontal, int32_t vertical) {
  Forward(HostTableContainerView_SetGutters, horizontal, vertical);
}

// Labels.

CQVStaticTextView::CQVStaticTextView(QVView parent, const char* name) {
  Fetch<HostStaticTextViewTable>(s_QVStaticTextViewFTab, HostShell_GetStaticTextViewTable);
  Adopt(HostStaticTextView_New(parent, name));
  Forward(HostStaticTextView_SetClickProc, MyClickProc, this);
  Forward(HostStaticTextView_SetDoubleClickProc, MyDoubleClickProc, this);
  Forward(HostStaticTextView_SetRightClickProc, MyRightClickProc, this);
}

void CQVStaticTextView::MyClickProc(QVView, void* wrapper) {
  auto& self = *static_cast<CQVStaticTextView*>(wrapper);
  if (self.click_.proc) self.click_.proc(self, self.click_.clientData);
}

void CQVStaticTextView::MyDoubleClickProc(QVView, void* wrapper) {
  auto& self = *static_cast<CQVStaticTextView*>(wrapper);
  if (self.doubleClick_.proc) self.doubleClick_.proc(self, self.doubleClick_.clientData);
}

void CQVStaticTextView::MyRightClickProc(QVView, void* wrapper) {
  auto& self = *static_cast<CQVStaticTextView*>(wrapper);
  if (self.rightClick_.proc) self.rightClick_.proc(self, self.rightClick_.clientData);
}

void CQVStaticTextView::GetText(QSText text) { CQVBaseView::GetText(text); }
void CQVStaticTextView::SetFontFlags(uint32_t flags) {
  Forward(HostStaticTextView_SetFontFlags, flags);
}
void CQVStaticTextView::SetClickProc(ClickProc proc) { click_.proc = proc; }
CQVStaticTextView::ClickProc CQVStaticTextView::GetClickProc() const { return click_.proc; }
void CQVStaticTextView::SetClickData(void* clientData) { click_.clientData = clientData; }
void* CQVStaticTextView::GetClickData() const { return click_.clientData; }
void CQVStaticTextView::SetDoubleClickProc(ClickProc proc) { doubleClick_.proc = proc; }
CQVStaticTextView::ClickProc CQVStaticTextView::GetDoubleClickProc() const {
  return doubleClick_.proc;
}
void CQVStaticTextView::SetDoubleClickData(void* clientData) {
  doubleClick_.clientData = clientData;
}
void* CQVStaticTextView::GetDoubleClickData() const { return doubleClick_.clientData; }
void CQVStaticTextView::SetRightClickProc(ClickProc proc) { rightClick_.proc = proc; }
CQVStaticTextView::ClickProc CQVStaticTextView::GetRightClickProc() const {
  return rightClick_.proc;
}
void CQVStaticTextView::SetRightClickData(void* clientData) { rightClick_.clientData = clientData; }
void* CQVStaticTextView::GetRightClickData() const { return rightClick_.clientData; }
void CQVStaticTextView::SetCursor(QVCursor cursor) {
  Forward(HostStaticTextView_SetCursor, cursor);
}
void CQVStaticTextView::SetTextColor(const PDColorValueRec* color) {
  Forward(HostStaticTextView_SetTextColor, color);
}

// Buttons.

CQVPropertyButtonView::CQVPropertyButtonView(QVView parent, const char* name) {
  Fetch<HostPropertyButtonViewTable>(s_QVPropertyButtonViewFTab,
                                     HostShell_GetPropertyButtonViewTable);
  Adopt(HostPropertyButtonView_New(parent, name));
}

void CQVPropertyButtonView::SetExecProc(QVViewProc proc, void* clientData) {
  Forward(HostPropertyButtonView_SetExecProc, proc, clientData);
}
void CQVPropertyButtonView::MakeSeparator() { Forward(HostPropertyButtonView_MakeSeparator); }
bool CQVPropertyButtonView::IsSeparator() const {
  return Forward(HostPropertyButtonView_IsSeparator);
}
void CQVPropertyButtonView::SetShouldMark(bool mark) {
  Forward(HostPropertyButtonView_SetShouldMark, mark);
}
bool CQVPropertyButtonView::GetShouldMark() const {
  return Forward(HostPropertyButtonView_GetShouldMark);
}
bool CQVPropertyButtonView::GetShouldEnable() const {
  return Forward(HostPropertyButtonView_GetShouldEnable);
}
void CQVPropertyButtonView::SetComputeEnabledProc(QVViewComputeProc proc, void* clientData) {
  Forward(HostPropertyButtonView_SetComputeEnabledProc, proc, clientData);
}
void CQVPropertyButtonView::SetTextAttributes(uint32_t attributes) {
  Forward(HostPropertyButtonView_SetTextAttributes, attributes);
}
void CQVPropertyButtonView::SetIcon(QVIcon icon) { Forward(HostPropertyButtonView_SetIcon, icon); }
void CQVPropertyButtonView::SetHelpText(QSConstText text) {
  Forward(HostPropertyButtonView_SetHelpText, text);
}
QVMenu CQVPropertyButtonView::GetMenu() const { return Forward(HostPropertyButtonView_GetMenu); }
void CQVPropertyButtonView::SetMenu(QVMenu menu) { Forward(HostPropertyButtonView_SetMenu, menu); }
void CQVPropertyButtonView::SetCompanionView(const CQVBaseView* companion) {
  Forward(HostPropertyButtonView_SetCompanionView, ViewOf(companion));
}
void CQVPropertyButtonView::SetComputeIconProc(QVViewComputeIconProc proc, void* clientData) {
  Forward(HostPropertyButtonView_SetComputeIconProc, proc, clientData);
}
QVMenu CQVPropertyButtonView::AcquireMenu() { return Forward(HostPropertyButtonView_AcquireMenu); }
void* CQVPropertyButtonView::GetPropertyWindow() const {
  return Forward(HostPropertyButtonView_GetPropertyWindow);
}
bool CQVPropertyButtonView::ShouldSplit() const {
  return Forward(HostPropertyButtonView_ShouldSplit);
}
void CQVPropertyButtonView::GetSplitRect(QVRect* rect) const {
  Forward(HostPropertyButtonView_GetSplitRect, rect);
}

// Combo boxes.

CQVComboBoxView::CQVComboBoxView(QVView parent, const char* name) {
  Fetch<HostComboBoxViewTable>(s_QVComboBoxViewFTab, HostShell_GetComboBoxViewTable);
  Adopt(HostComboBoxView_New(parent, name));
}

void CQVComboBoxView::ClearList() { Forward(HostComboBoxView_ClearList); }
void CQVComboBoxView::Append(QSConstText entry) { Forward(HostComboBoxView_Append, entry); }
int32_t CQVComboBoxView::GetNumItems() const { return Forward(HostComboBoxView_GetNumItems); }
void CQVComboBoxView::SetText(QSConstText text) { Forward(HostComboBoxView_SetText, text); }
void CQVComboBoxView::GetText(QSText text) const { Forward(HostComboBoxView_GetText, text); }
void CQVComboBoxView::SetExecuteProc(QVViewTextProc proc, void* clientData) {
  Forward(HostComboBoxView_SetExecuteProc, proc, clientData);
}
void CQVComboBoxView::SetExecutePolicy(QVExecutePolicy policy) {
  Forward(HostComboBoxView_SetExecutePolicy, policy);
}
void CQVComboBoxView::SetSelection(int32_t index) { Forward(HostComboBoxView_SetSelection, index); }
bool CQVComboBoxView::GetItemText(int32_t index, QSText text) const {
  return Forward(HostComboBoxView_GetItemText, index, text);
}
