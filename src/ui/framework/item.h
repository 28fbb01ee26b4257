// Objects bound to the dialog manager's items and list entries, which forward the host's calls.
#pragma once

#include "tezra/host/dialogs.h"

// What the procedures of a handle without an object answer: 'PARM'.
inline constexpr QSErrorCode kWDGNoObject = 0x5041524D;

// Bound to an item that exists; deleting the object removes the host item, and the host removing
// the item deletes the object, once either way.
class BaseWDGItem {
 public:
  BaseWDGItem(WDGItem item, void* userData);
  BaseWDGItem(const BaseWDGItem&) = delete;
  BaseWDGItem& operator=(const BaseWDGItem&) = delete;
  virtual ~BaseWDGItem();

  WDGItem handle() const { return item_; }

  virtual QSErrorCode Init() { return 0; }
  // The defaults hand the event to the host.
  virtual void Draw(WDGDrawer drawer);
  virtual bool Track(WDGTracker tracker);
  virtual void Notify(WDGNotifier notifier);
  // What the host's drawing request reaches first; it draws with Draw.
  virtual void BaseDraw(WDGDrawer drawer) { Draw(drawer); }

 protected:
  void* userData_;

 private:
  static QSErrorCode InitProc(WDGItem item);
  static void DrawProc(WDGItem item, WDGDrawer drawer);
  static bool TrackProc(WDGItem item, WDGTracker tracker);
  static void NotifyProc(WDGItem item, WDGNotifier notifier);
  static void DestroyProc(WDGItem item);

  WDGItem item_;
};

// An item that draws itself into an off-screen image of its size, which is then drawn at once, so
// that it never shows half drawn. The image is made again only when the size changes.
class BaseWDGImageItem : public BaseWDGItem {
 public:
  BaseWDGImageItem(WDGItem item, void* userData, int32_t imageValue);
  ~BaseWDGImageItem() override;

  void BaseDraw(WDGDrawer drawer) override;
  // Whether to draw through the image; otherwise straight into the item.
  virtual bool UseImage() { return true; }

 private:
  WDGImage image_ = nullptr;
  int32_t imageValue_;
};

// What the objects of list-box entries and of hierarchy-list entries share: the entry, the data
// given at construction, and the events that the entry's list hands them. An entry without an
// object gets the host's default handling. Made only for WDGEntry and WDGListEntry.
template <class Entry>
class BaseWDGEntryObject {
 public:
  BaseWDGEntryObject(const BaseWDGEntryObject&) = delete;
  BaseWDGEntryObject& operator=(const BaseWDGEntryObject&) = delete;
  virtual ~BaseWDGEntryObject() = default;

  Entry handle() const { return entry_; }

  // The defaults hand the event to the host, which draws the entry's picture and text.
  virtual void Draw(WDGDrawer drawer);
  virtual bool Track(WDGTracker tracker);
  virtual void Notify(WDGNotifier notifier);
  virtual void BaseDraw(WDGDrawer drawer) { Draw(drawer); }

 protected:
  BaseWDGEntryObject(Entry entry, void* userData) : userData_(userData), entry_(entry) {}

  static void DrawProc(Entry entry, WDGDrawer drawer);
  static bool TrackProc(Entry entry, WDGTracker tracker);
  static void NotifyProc(Entry entry, WDGNotifier notifier);
  // The host is removing the entry, so the object must not remove it again.
  static void DestroyProc(Entry entry);

  void* userData_;
  Entry entry_;

 private:
  static BaseWDGEntryObject* ObjectOf(Entry entry);
};

// Bound to an entry of a list box, as an item object is to its item: deleting the object removes
// the entry, and the host removing the entry deletes the object, once either way. Binding one
// entry gives the list the procedures that serve all its entries.
class BaseWDGEntry : public BaseWDGEntryObject<WDGEntry> {
 public:
  BaseWDGEntry(WDGEntry entry, void* userData);
  // Makes a new entry at the end of the list.
  BaseWDGEntry(WDGItem list, void* userData);
  ~BaseWDGEntry() override;

  WDGItem list() const { return list_; }

 private:
  void Bind();

  WDGItem list_;
};

// Bound to an entry of a hierarchy list in the same way. Binding an entry gives its level the
// procedures that serve all the level's entries.
class BaseWDGListEntry : public BaseWDGEntryObject<WDGListEntry> {
 public:
  BaseWDGListEntry(WDGListEntry entry, void* userData);
  // Makes a new entry at the end of the level.
  BaseWDGListEntry(WDGHierarchyList list, void* userData);
  ~BaseWDGListEntry() override;

 private:
  void Bind();
};

// Whether the notification is of that type.
bool IsNotification(WDGNotifier notifier, const char* type);
