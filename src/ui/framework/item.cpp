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

// What a list or a level of a hierarchy list does with an event of one of its entries: the entry's
// object handles it, and the host's default handling serves an entry without one.
template <class Object, class Entry, auto suite>
struct EntryEvents {
  static Object* ObjectOf(Entry entry) {
    const auto* entries = suite();
    return entries && entry ? static_cast<Object*>(entries->GetUserData(entry)) : nullptr;
  }

  static void Draw(Entry entry, WDGDrawer drawer) {
    IgnoreErrors([&] {
      if (Object* object = ObjectOf(entry)) {
        object->BaseDraw(drawer);
      } else {
        suite()->DefaultDraw(entry, drawer);
      }
    });
  }

  static bool Track(Entry entry, WDGTracker tracker) {
    bool handled = false;
    IgnoreErrors([&] {
      Object* object = ObjectOf(entry);
      handled = object ? object->Track(tracker) : suite()->DefaultTrack(entry, tracker);
    });
    return handled;
  }

  static void Notify(Entry entry, WDGNotifier notifier) {
    IgnoreErrors([&] {
      if (Object* object = ObjectOf(entry)) {
        object->Notify(notifier);
      } else {
        suite()->DefaultNotify(entry, notifier);
      }
    });
  }
};

using ListBoxEntryEvents = EntryEvents<BaseWDGEntry, WDGEntry, getWDGEntry>;
using HierarchyEntryEvents = EntryEvents<BaseWDGListEntry, WDGListEntry, getWDGListEntry>;

}  // namespace

BaseWDGEntry::BaseWDGEntry(WDGEntry entry, void* userData)
    : userData_(userData),
      list_(entry && getWDGEntry() ? getWDGEntry()->GetList(entry) : nullptr),
      entry_(entry) {
  Bind();
}

BaseWDGEntry::BaseWDGEntry(WDGItem list, void* userData)
    : userData_(userData),
      list_(list),
      entry_(list && getWDGList() ? getWDGList()->InsertEntry(list, -1) : nullptr) {
  Bind();
}

void BaseWDGEntry::Bind() {
  if (!entry_ || !list_ || !getWDGEntry() || !getWDGList()) return;
  getWDGEntry()->SetUserData(entry_, this);
  getWDGList()->SetEntryProcs(list_, ListBoxEntryEvents::Draw, ListBoxEntryEvents::Track,
                              ListBoxEntryEvents::Notify, DestroyProc);
}

BaseWDGEntry::~BaseWDGEntry() {
  const WDGEntrySuite* entries = getWDGEntry();
  if (!entry_ || !entries) return;
  IgnoreErrors([&] {
    entries->SetUserData(entry_, nullptr);
    entries->Destroy(entry_);
  });
}

void BaseWDGEntry::Draw(WDGDrawer drawer) { getWDGEntry()->DefaultDraw(entry_, drawer); }

bool BaseWDGEntry::Track(WDGTracker tracker) {
  return getWDGEntry()->DefaultTrack(entry_, tracker);
}

void BaseWDGEntry::Notify(WDGNotifier notifier) { getWDGEntry()->DefaultNotify(entry_, notifier); }

// The host is removing the entry, so the object must not remove it again.
void BaseWDGEntry::DestroyProc(WDGEntry entry) {
  BaseWDGEntry* object = ListBoxEntryEvents::ObjectOf(entry);
  if (!object) return;
  object->entry_ = nullptr;
  delete object;
}

BaseWDGListEntry::BaseWDGListEntry(WDGListEntry entry, void* userData)
    : userData_(userData), entry_(entry) {
  Bind();
}

BaseWDGListEntry::BaseWDGListEntry(WDGHierarchyList list, void* userData)
    : userData_(userData),
      entry_(list && getWDGHierarchyList() ? getWDGHierarchyList()->InsertEntry(list, -1)
                                           : nullptr) {
  Bind();
}

void BaseWDGListEntry::Bind() {
  const WDGListEntrySuite* entries = getWDGListEntry();
  if (!entry_ || !entries || !getWDGHierarchyList()) return;
  entries->SetUserData(entry_, this);
  entries->SetDestroyProc(entry_, DestroyProc);
  getWDGHierarchyList()->SetEntryProcs(entries->GetList(entry_), HierarchyEntryEvents::Draw,
                                       HierarchyEntryEvents::Track, HierarchyEntryEvents::Notify);
}

void BaseWDGListEntry::Draw(WDGDrawer drawer) { getWDGListEntry()->DefaultDraw(entry_, drawer); }

bool BaseWDGListEntry::Track(WDGTracker tracker) {
  return getWDGListEntry()->DefaultTrack(entry_, tracker);
}

void BaseWDGListEntry::Notify(WDGNotifier notifier) {
  getWDGListEntry()->DefaultNotify(entry_, notifier);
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

// The host is removing the entry, so the object must not remove it again.
void BaseWDGListEntry::DestroyProc(WDGListEntry entry) {
  BaseWDGListEntry* object = HierarchyEntryEvents::ObjectOf(entry);
  if (!object) return;
  object->entry_ = nullptr;
  delete object;
}
