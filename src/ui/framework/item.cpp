// Binding objects to items through the item's user data and procedures.
#include "ui/framework/item.h"

#include <utility>

#include "foundation/host_error.h"
#include "tezra/owned.h"
#include "ui/framework/suites.h"

namespace {

BaseWDGItem* ObjectOf(WDGItem item) {
  const WDGItemSuite* items = getWDGItem();
  return items && item ? static_cast<BaseWDGItem*>(items->GetUserData(item)) : nullptr;
}

}  // namespace

bool IsNotification(WDGNotifier notifier, const char* type) {
  const WDGNotifierSuite* notifiers = getWDGNotifier();
  return notifiers && notifiers->IsNotifierType(notifier, type);
}

BaseWDGItem::BaseWDGItem(WDGItem item, void* userData) : userData_(userData), item_(item) {
  const WDGItemSuite* items = getWDGItem();
  if (!item_ || !items) return;
  items->SetUserData(item_, this);
  items->SetDrawProc(item_, DrawProc);
  items->SetTrackProc(item_, TrackProc);
  items->SetNotifyProc(item_, NotifyProc);
  items->SetDestroyProc(item_, DestroyProc);
}

BaseWDGItem::~BaseWDGItem() {
  const WDGItemSuite* items = getWDGItem();
  if (!item_ || !items) return;
  items->SetUserData(item_, nullptr);
  items->SetDrawProc(item_, nullptr);
  items->SetNotifyProc(item_, nullptr);
  items->SetTrackProc(item_, nullptr);
  items->SetDestroyProc(item_, nullptr);
  items->Destroy(item_);
}

void BaseWDGItem::Draw(WDGDrawer drawer) { getWDGItem()->DefaultDraw(item_, drawer); }

bool BaseWDGItem::Track(WDGTracker tracker) { return getWDGItem()->DefaultTrack(item_, tracker); }

void BaseWDGItem::Notify(WDGNotifier notifier) { getWDGItem()->DefaultNotify(item_, notifier); }

QSErrorCode BaseWDGItem::InitProc(WDGItem item) {
  BaseWDGItem* object = ObjectOf(item);
  if (!object) return kWDGNoObject;
  QSErrorCode result = kWDGNoObject;
  IgnoreErrors([&] { result = object->Init(); });
  return result;
}

void BaseWDGItem::DrawProc(WDGItem item, WDGDrawer drawer) {
  if (BaseWDGItem* object = ObjectOf(item)) IgnoreErrors([&] { object->BaseDraw(drawer); });
}

bool BaseWDGItem::TrackProc(WDGItem item, WDGTracker tracker) {
  BaseWDGItem* object = ObjectOf(item);
  bool handled = false;
  if (object) IgnoreErrors([&] { handled = object->Track(tracker); });
  return handled;
}

void BaseWDGItem::NotifyProc(WDGItem item, WDGNotifier notifier) {
  if (BaseWDGItem* object = ObjectOf(item)) IgnoreErrors([&] { object->Notify(notifier); });
}

// The host is removing the item, so the object must not remove it again.
void BaseWDGItem::DestroyProc(WDGItem item) {
  BaseWDGItem* object = ObjectOf(item);
  if (!object) return;
  object->item_ = nullptr;
  delete object;
}

BaseWDGImageItem::BaseWDGImageItem(WDGItem item, void* userData, int32_t imageValue)
    : BaseWDGItem(item, userData), imageValue_(imageValue) {}

BaseWDGImageItem::~BaseWDGImageItem() {
  if (image_ && getWDGImage()) IgnoreErrors([&] { getWDGImage()->Destroy(image_); });
}

void BaseWDGImageItem::BaseDraw(WDGDrawer drawer) {
  const WDGImageSuite* images = getWDGImage();
  const WDGDrawerSuite* drawers = getWDGDrawer();
  if (!UseImage() || !images || !drawers) return Draw(drawer);
  const WDGRect bounds = drawers->GetBoundsRect(drawer);
  const int32_t width = bounds.right - bounds.left;
  const int32_t height = bounds.bottom - bounds.top;
  if (image_ && (images->GetWidth(image_) != width || images->GetHeight(image_) != height)) {
    images->Destroy(std::exchange(image_, nullptr));
  }
  if (!image_) image_ = images->Create(width, height, imageValue_);
  if (!image_) return Draw(drawer);
  const WDGDrawer offScreen = images->BeginDrawing(image_);
  if (offScreen) {
    const OnExit end([&] { images->EndDrawing(image_, offScreen); });
    Draw(offScreen);
  }
  drawers->DrawImage(drawer, image_, 0, 0);
  if (!offScreen) Draw(drawer);
}

namespace {

const WDGEntrySuite* SuiteOf(WDGEntry) { return getWDGEntry(); }
const WDGListEntrySuite* SuiteOf(WDGListEntry) { return getWDGListEntry(); }

}  // namespace

template <class Entry>
BaseWDGEntryObject<Entry>* BaseWDGEntryObject<Entry>::ObjectOf(Entry entry) {
  const auto* entries = SuiteOf(entry);
  return entries && entry ? static_cast<BaseWDGEntryObject*>(entries->GetUserData(entry)) : nullptr;
}

template <class Entry>
void BaseWDGEntryObject<Entry>::Draw(WDGDrawer drawer) {
  SuiteOf(entry_)->DefaultDraw(entry_, drawer);
}

template <class Entry>
bool BaseWDGEntryObject<Entry>::Track(WDGTracker tracker) {
  return SuiteOf(entry_)->DefaultTrack(entry_, tracker);
}

template <class Entry>
void BaseWDGEntryObject<Entry>::Notify(WDGNotifier notifier) {
  SuiteOf(entry_)->DefaultNotify(entry_, notifier);
}

template <class Entry>
void BaseWDGEntryObject<Entry>::DrawProc(Entry entry, WDGDrawer drawer) {
  IgnoreErrors([&] {
    if (BaseWDGEntryObject* object = ObjectOf(entry)) {
      object->BaseDraw(drawer);
    } else {
      SuiteOf(entry)->DefaultDraw(entry, drawer);
    }
  });
}

template <class Entry>
bool BaseWDGEntryObject<Entry>::TrackProc(Entry entry, WDGTracker tracker) {
  bool handled = false;
  IgnoreErrors([&] {
    BaseWDGEntryObject* object = ObjectOf(entry);
    handled = object ? object->Track(tracker) : SuiteOf(entry)->DefaultTrack(entry, tracker);
  });
  return handled;
}

template <class Entry>
void BaseWDGEntryObject<Entry>::NotifyProc(Entry entry, WDGNotifier notifier) {
  IgnoreErrors([&] {
    if (BaseWDGEntryObject* object = ObjectOf(entry)) {
      object->Notify(notifier);
    } else {
      SuiteOf(entry)->DefaultNotify(entry, notifier);
    }
  });
}

template <class Entry>
void BaseWDGEntryObject<Entry>::DestroyProc(Entry entry) {
  BaseWDGEntryObject* object = ObjectOf(entry);
  if (!object) return;
  object->entry_ = nullptr;
  delete object;
}

template class BaseWDGEntryObject<WDGEntry>;
template class BaseWDGEntryObject<WDGListEntry>;

BaseWDGEntry::BaseWDGEntry(WDGEntry entry, void* userData)
    : BaseWDGEntryObject(entry, userData),
      list_(entry && getWDGEntry() ? getWDGEntry()->GetList(entry) : nullptr) {
  Bind();
}

BaseWDGEntry::BaseWDGEntry(WDGItem list, void* userData)
    : BaseWDGEntryObject(list && getWDGList() ? getWDGList()->InsertEntry(list, -1) : nullptr,
                         userData),
      list_(list) {
  Bind();
}

void BaseWDGEntry::Bind() {
  if (!entry_ || !list_ || !getWDGEntry() || !getWDGList()) return;
  // Stored as the base, which the procedures read back.
  getWDGEntry()->SetUserData(entry_, static_cast<BaseWDGEntryObject*>(this));
  getWDGList()->SetEntryProcs(list_, DrawProc, TrackProc, NotifyProc, DestroyProc);
}

BaseWDGEntry::~BaseWDGEntry() {
  const WDGEntrySuite* entries = getWDGEntry();
  if (!entry_ || !entries) return;
  IgnoreErrors([&] {
    entries->SetUserData(entry_, nullptr);
    entries->Destroy(entry_);
  });
}

BaseWDGListEntry::BaseWDGListEntry(WDGListEntry entry, void* userData)
    : BaseWDGEntryObject(entry, userData) {
  Bind();
}

BaseWDGListEntry::BaseWDGListEntry(WDGHierarchyList list, void* userData)
    : BaseWDGEntryObject(
          list && getWDGHierarchyList() ? getWDGHierarchyList()->InsertEntry(list, -1) : nullptr,
          userData) {
  Bind();
}

void BaseWDGListEntry::Bind() {
  const WDGListEntrySuite* entries = getWDGListEntry();
  if (!entry_ || !entries || !getWDGHierarchyList()) return;
  entries->SetUserData(entry_, static_cast<BaseWDGEntryObject*>(this));
  entries->SetDestroyProc(entry_, DestroyProc);
  getWDGHierarchyList()->SetEntryProcs(entries->GetList(entry_), DrawProc, TrackProc, NotifyProc);
}

BaseWDGListEntry::~BaseWDGListEntry() {
  const WDGListEntrySuite* entries = getWDGListEntry();
  if (!entry_ || !entries) return;
  IgnoreErrors([&] {
    entries->SetDestroyProc(entry_, nullptr);
    entries->SetUserData(entry_, nullptr);
    entries->Destroy(entry_);
  });
}
