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
  virtual bool Track(WDGTracker tracker);
  virtual void Notify(WDGNotifier notifier);

 protected:
  void* userData_;

 private:
  static QSErrorCode InitProc(WDGItem item);
  static bool TrackProc(WDGItem item, WDGTracker tracker);
  static void NotifyProc(WDGItem item, WDGNotifier notifier);
  static void DestroyProc(WDGItem item);

  WDGItem item_;
};

// Bound to an entry of a list; the entry stays the list's when the object goes.
class BaseWDGEntry {
 public:
  BaseWDGEntry(WDGEntry entry, void* /*userData*/) : entry_(entry) {}
  BaseWDGEntry(const BaseWDGEntry&) = delete;
  BaseWDGEntry& operator=(const BaseWDGEntry&) = delete;
  virtual ~BaseWDGEntry() = default;

  WDGEntry handle() const { return entry_; }

 private:
  WDGEntry entry_;
};

// Whether the notification is of that type.
bool IsNotification(WDGNotifier notifier, const char* type);
