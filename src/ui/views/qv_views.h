// Thin wrappers over the viewer's views. Each holds one view handle, null when it has none or after
// the viewer destroyed the view, and does nothing then; a wrapper destroys the view it made.
#pragma once

#include "tezra/host/shell.h"
#include "tezra/host/views.h"

class CQVBaseView {
 public:
  CQVBaseView();
  CQVBaseView(const CQVBaseView&) = delete;
  CQVBaseView& operator=(const CQVBaseView&) = delete;
  virtual ~CQVBaseView();

  virtual void InvalidateRect(const QVRect* area);
  virtual void GetParentRect(QVRect* rect) const;
  virtual void GetAperture(QVRect* rect) const;
  virtual void GetClientRect(QVRect* rect) const;
  virtual void Show(bool show);
  virtual bool IsSetVisible() const;
  virtual bool IsVisible() const;
  virtual void Enable(bool enable);
  virtual bool IsEnabled() const;
  virtual bool IsSetEnabled() const;
  virtual void Select(bool select);
  virtual bool IsSelected() const;
  virtual void ForwardClickToParent();
  virtual void ForwardRightClickToParent();
  virtual void SetWantsHiddenDisabledScrollbars(bool wants);
  virtual void Reparent(const CQVBaseView& parent);
  virtual void SetScrollAmounts(int32_t horizontal, int32_t vertical);
  virtual void ScrollTo(int32_t x, int32_t y);
  // Null at the top and without a view.
  virtual QVView GetParent() const;
  virtual bool HasFocus() const;
  virtual void SetFocus(QVFocusReason reason);
  virtual bool CanDecideFocus() const;
  virtual bool DecideFocus(QVFocusReason reason);
  virtual bool DescendentHasFocus() const;
  virtual void SetFocusController(const CQVBaseView* controller);
  virtual bool ArbitrateFocus(QVFocusReason reason);
  virtual void SetDecideFocusProc(QVViewDecideFocusProc proc, void* clientData);
  // Leaves the text alone without a view.
  virtual void GetText(QSText text) const;
  virtual void SetText(QSConstText text);

  QVView GetView() const { return view_; }

 protected:
  // Takes a view that the wrapper made, and lets go of it when the viewer destroys it.
  void Adopt(QVView view);

  // Forwards the call with the view, or answers the default without one.
  template <class Operation, class... Arguments>
  auto Forward(Operation operation, Arguments... arguments) const {
    using Result = decltype(operation(view_, arguments...));
    if (!view_) return Result();
    return operation(view_, arguments...);
  }

  static QVView ViewOf(const CQVBaseView* view) { return view ? view->view_ : nullptr; }

  // The class-wide table, which the calls of the class's operations go through.
  static inline const HostBaseViewTable*& s_QVBaseViewFTab = gHostBaseViewHFT;

 private:
  static void MarkDeadCallback(QVView view, void* wrapper);

  QVView view_ = nullptr;
};

// A box that lays out the views inside it in a row.
class CQVContainerView : public CQVBaseView {
 public:
  // Inside the parent view, or at the top for none.
  explicit CQVContainerView(QVView parent, const char* name = nullptr);

  using CQVBaseView::SetFocus;
  virtual void SetGlobalOffsets(int32_t offset);
  virtual void SetTopOffset(int32_t offset);
  virtual void SetLeftOffset(int32_t offset);
  virtual void SetBottomOffset(int32_t offset);
  virtual void SetRightOffset(int32_t offset);
  virtual void ResetOffsets();
  virtual void SetHAlign(QVAlign align);
  virtual void SetVAlign(QVAlign align);
  virtual void ResetAlignments();
  virtual bool HasBorder() const;
  virtual bool GetBorderColor(PDColorValueRec* color) const;
  virtual void SetBorderColor(const PDColorValueRec* color);
  virtual void SetBorderThicknesses(const QVRect& thicknesses);
  virtual void GetBorderThicknesses(QVRect* thicknesses) const;
  virtual void ClearBorder();
  virtual void SetBackgroundBrush(const PDColorValueRec* color);
  virtual void SetIgnoreChild(const CQVBaseView& child, bool ignore);
  virtual void SetForwardClicksToParent(bool forward);
  virtual void SetExpandAndPadHorizontally(bool expand);
  virtual void SetExpandAndPadVertically(bool expand);
  virtual void SetCursor(QVCursor cursor);
  // To the first view inside that takes the focus.
  virtual void SetFocus();
  virtual void SetMinWidth(int32_t width);
  virtual void SetFramedView(const CQVBaseView* framed);

 protected:
  CQVContainerView();

  static inline const HostContainerViewTable*& s_QVContainerViewFTab = gHostContainerViewHFT;
};

// A container whose children fill rows of so many columns.
class CQVTableContainerView : public CQVContainerView {
 public:
  explicit CQVTableContainerView(QVView parent, const char* name = nullptr);

  virtual void SetNumColumns(int32_t columns);
  virtual int32_t GetNumColumns() const;
  virtual void SetGutters(int32_t horizontal, int32_t vertical);

 protected:
  static inline const HostTableContainerViewTable*& s_QVTableContainerViewFTab =
      gHostTableContainerViewHFT;
};

// A label. Its click procedures and their data stay here; the viewer calls the label's own.
class CQVStaticTextView : public CQVBaseView {
 public:
  using ClickProc = void (*)(CQVStaticTextView& view, void* clientData);

  CQVStaticTextView(QVView parent, const char* name = nullptr);

  using CQVBaseView::GetText;
  virtual void GetText(QSText text);
  virtual void SetFontFlags(uint32_t flags);
  virtual void SetClickProc(ClickProc proc);
  virtual ClickProc GetClickProc() const;
  virtual void SetClickData(void* clientData);
  virtual void* GetClickData() const;
  virtual void SetDoubleClickProc(ClickProc proc);
  virtual ClickProc GetDoubleClickProc() const;
  virtual void SetDoubleClickData(void* clientData);
  virtual void* GetDoubleClickData() const;
  virtual void SetRightClickProc(ClickProc proc);
  virtual ClickProc GetRightClickProc() const;
  virtual void SetRightClickData(void* clientData);
  virtual void* GetRightClickData() const;
  virtual void SetCursor(QVCursor cursor);
  virtual void SetTextColor(const PDColorValueRec* color);

 protected:
  static inline const HostStaticTextViewTable*& s_QVStaticTextViewFTab = gHostStaticTextViewHFT;

 private:
  struct Click {
    ClickProc proc = nullptr;
    void* clientData = nullptr;
  };

  static void MyClickProc(QVView view, void* wrapper);
  static void MyDoubleClickProc(QVView view, void* wrapper);
  static void MyRightClickProc(QVView view, void* wrapper);

  Click click_;
  Click doubleClick_;
  Click rightClick_;
};

// A button of a bar, with an icon, a menu or both.
class CQVPropertyButtonView : public CQVBaseView {
 public:
  CQVPropertyButtonView(QVView parent, const char* name = nullptr);

  virtual void SetExecProc(QVViewProc proc, void* clientData);
  virtual void MakeSeparator();
  virtual bool IsSeparator() const;
  virtual void SetShouldMark(bool mark);
  virtual bool GetShouldMark() const;
  virtual bool GetShouldEnable() const;
  virtual void SetComputeEnabledProc(QVViewComputeProc proc, void* clientData);
  virtual void SetTextAttributes(uint32_t attributes);
  virtual void SetIcon(QVIcon icon);
  virtual void SetHelpText(QSConstText text);
  virtual QVMenu GetMenu() const;
  virtual void SetMenu(QVMenu menu);
  virtual void SetCompanionView(const CQVBaseView* companion);
  virtual void SetComputeIconProc(QVViewComputeIconProc proc, void* clientData);
  // The caller releases the menu with HostApplication_ReleaseMenu.
  virtual QVMenu AcquireMenu();
  virtual void* GetPropertyWindow() const;
  virtual bool ShouldSplit() const;
  virtual void GetSplitRect(QVRect* rect) const;

 protected:
  static inline const HostPropertyButtonViewTable*& s_QVPropertyButtonViewFTab =
      gHostPropertyButtonViewHFT;
};

// A field of text with a list of entries to choose from.
class CQVComboBoxView : public CQVBaseView {
 public:
  CQVComboBoxView(QVView parent, const char* name = nullptr);

  virtual void ClearList();
  virtual void Append(QSConstText entry);
  virtual int32_t GetNumItems() const;
  void SetText(QSConstText text) override;
  void GetText(QSText text) const override;
  virtual void SetExecuteProc(QVViewTextProc proc, void* clientData);
  virtual void SetExecutePolicy(QVExecutePolicy policy);
  virtual void SetSelection(int32_t index);
  virtual bool GetItemText(int32_t index, QSText text) const;

 protected:
  static inline const HostComboBoxViewTable*& s_QVComboBoxViewFTab = gHostComboBoxViewHFT;
};
