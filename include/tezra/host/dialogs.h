// The dialog manager: dialogs drawn from a plug-in's layouts, whose items call the plug-in back.
// Reached through the suite layer (suites.h); each suite below is acquired by its name and version.
#pragma once

#include "tezra/host/suites.h"

using WDGDialog = struct _t_WDGDialog*;
using WDGItem = struct _t_WDGItem*;
using WDGEntry = struct _t_WDGEntry*;
// Draws into an item or an off-screen image, in its pixels from the top-left corner.
using WDGDrawer = struct _t_WDGDrawer*;
using WDGImage = struct _t_WDGImage*;
// One level of a hierarchy list: the top level of its item, or the children of an entry.
using WDGHierarchyList = struct _t_WDGHierarchyList*;
using WDGListEntry = struct _t_WDGListEntry*;

// Four-character item ids read as big-endian numbers, such as WDGCode("text"); 1 is OK, 2 Cancel, 4
// Help.
using WDGItemID = int32_t;
constexpr WDGItemID WDGCode(const char (&code)[5]) {
  return static_cast<WDGItemID>(static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24 |
                                static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16 |
                                static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8 |
                                static_cast<uint32_t>(static_cast<unsigned char>(code[3])));
}
constexpr WDGItemID kWDGOKItem = 1;
constexpr WDGItemID kWDGCancelItem = 2;
constexpr WDGItemID kWDGHelpItem = 4;

// In the dialog's own units (pixels), {left, top, right, bottom}.
struct WDGRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const WDGRect&, const WDGRect&) = default;
};

// Notifications, told apart by these names.
inline constexpr char kWDGUserChanged[] = "WDG User Changed Notifier";
inline constexpr char kWDGIntermediateChanged[] = "WDG Intermediate Changed Notifier";
inline constexpr char kWDGSelectionChanged[] = "WDG Text Selection Change Notification";
inline constexpr char kWDGWindowMoved[] = "WDG Window Moved By Drag";
inline constexpr char kWDGBoundsChanged[] = "WDG Bounds Changed Notifier";
inline constexpr char kWDGPrePaste[] = "WDG Pre Clipboard Paste Notifier";
inline constexpr char kWDGDoubleClicked[] = "WDG Double Click Notifier";
using WDGNotifier = const struct WDGNotifierRec*;
struct WDGNotifierRec {
  const char* type;
  WDGItem item;  // Null for the dialog's own notifications.
};

// A key or mouse event before the dialog manager handles it.
constexpr int32_t kWDGKeyStroke = -15;
constexpr int32_t kWDGKeyTab = 9;
constexpr int32_t kWDGKeyReturn = 13;
constexpr int32_t kWDGKeyEnter = 3;
constexpr int32_t kWDGKeyHelp = 14;
constexpr uint32_t kWDGModifierShift = 0x20;
using WDGTracker = const struct WDGTrackerRec*;
struct WDGTrackerRec {
  int32_t action;
  int32_t virtualKey;
  uint32_t modifiers;
};

// Procedures are optional; an unset one gets the default handling.
using WDGDialogInitProc = QSErrorCode (*)(WDGDialog dialog);
using WDGDialogTrackProc = bool (*)(WDGDialog dialog, WDGTracker tracker);
using WDGDialogNotifyProc = void (*)(WDGDialog dialog, WDGNotifier notifier);
using WDGDialogDestroyProc = void (*)(WDGDialog dialog);
using WDGItemInitProc = QSErrorCode (*)(WDGItem item);
using WDGItemTrackProc = bool (*)(WDGItem item, WDGTracker tracker);
using WDGItemNotifyProc = void (*)(WDGItem item, WDGNotifier notifier);
using WDGItemDestroyProc = void (*)(WDGItem item);
using WDGItemDrawProc = void (*)(WDGItem item, WDGDrawer drawer);
// What serves the entries of a list box: the user's acts on the entry that they select, and the
// drawing of each entry in place of its text.
using WDGEntryDrawProc = void (*)(WDGEntry entry, WDGDrawer drawer);
using WDGEntryTrackProc = bool (*)(WDGEntry entry, WDGTracker tracker);
using WDGEntryNotifyProc = void (*)(WDGEntry entry, WDGNotifier notifier);
using WDGEntryDestroyProc = void (*)(WDGEntry entry);
// The same for the entries of one level of a hierarchy list.
using WDGListEntryDrawProc = void (*)(WDGListEntry entry, WDGDrawer drawer);
using WDGListEntryTrackProc = bool (*)(WDGListEntry entry, WDGTracker tracker);
using WDGListEntryNotifyProc = void (*)(WDGListEntry entry, WDGNotifier notifier);

// Item types, as layouts name them.
inline constexpr char kWDGPasswordType[] = "WDG Password Text Edit Type";
inline constexpr char kWDGListBoxType[] = "WDG List Box Type";
// A list box in which the user selects several entries at once; its type reads as a list box's.
inline constexpr char kWDGSeveralListBoxType[] = "WDG Several Selection List Box Type";
inline constexpr char kWDGPopupListType[] = "WDG Popup List Type";
inline constexpr char kWDGTextEditPopupType[] = "WDG Text Edit Popup Type";
// An item that its plug-in draws.
inline constexpr char kWDGUserItemType[] = "WDG User Item Type";
inline constexpr char kWDGHierarchyListType[] = "WDG Hierarchy List Type";

struct WDGDialogSuite {
  static constexpr char kName[] = "WDG Dialog Suite";
  static constexpr int32_t kVersion = 9;

  void* (*GetUserData)(WDGDialog dialog);
  void (*SetUserData)(WDGDialog dialog, void* data);
  void (*SetTrackProc)(WDGDialog dialog, WDGDialogTrackProc proc);
  void (*SetNotifyProc)(WDGDialog dialog, WDGDialogNotifyProc proc);
  void (*SetDestroyProc)(WDGDialog dialog, WDGDialogDestroyProc proc);
  bool (*DefaultTrack)(WDGDialog dialog, WDGTracker tracker);
  void (*DefaultNotify)(WDGDialog dialog, WDGNotifier notifier);
  // Null when the dialog has no such item. -1 gives the first item.
  WDGItem (*GetItem)(WDGDialog dialog, WDGItemID id);
  WDGItem (*GetNextItem)(WDGDialog dialog, WDGItem item);
  int32_t (*GetStyle)(WDGDialog dialog);
  // The platform window (a GtkWindow), null without one.
  void* (*GetWindowRef)(WDGDialog dialog);
  void (*SetTextW)(WDGDialog dialog, const char16_t* title);
  // The title, in UTF-16 units; copies at most capacity - 1 units and a terminating 0.
  int32_t (*GetTextLengthW)(WDGDialog dialog);
  void (*GetTextW)(WDGDialog dialog, char16_t* title, int32_t capacity);
  WDGRect (*GetBoundsRect)(WDGDialog dialog);
  void (*SetBoundsRect)(WDGDialog dialog, WDGRect bounds);
  void (*Move)(WDGDialog dialog, int32_t left, int32_t top);
  void (*SetMinSize)(WDGDialog dialog, int32_t width, int32_t height);
  void (*Show)(WDGDialog dialog, bool show);
  // Ends a modal dialog, which then answers the id.
  void (*EndModal)(WDGDialog dialog, WDGItemID id);
  void (*Destroy)(WDGDialog dialog);
};

struct WDGItemSuite {
  static constexpr char kName[] = "WDG Item Suite";
  static constexpr int32_t kVersion = 9;

  WDGItemID (*GetID)(WDGItem item);
  WDGDialog (*GetDialog)(WDGItem item);
  const char* (*GetItemType)(WDGItem item);
  void* (*GetUserData)(WDGItem item);
  void (*SetUserData)(WDGItem item, void* data);
  void (*SetTrackProc)(WDGItem item, WDGItemTrackProc proc);
  void (*SetNotifyProc)(WDGItem item, WDGItemNotifyProc proc);
  void (*SetDestroyProc)(WDGItem item, WDGItemDestroyProc proc);
  bool (*DefaultTrack)(WDGItem item, WDGTracker tracker);
  // A push button's default ends a modal dialog with the button's id.
  void (*DefaultNotify)(WDGItem item, WDGNotifier notifier);
  // Texts are UTF-16 units.
  void (*SetTextW)(WDGItem item, const char16_t* text);
  int32_t (*GetTextLengthW)(WDGItem item);
  // Copies at most capacity - 1 units and a terminating 0.
  void (*GetTextW)(WDGItem item, char16_t* text, int32_t capacity);
  void (*SetMaxTextLength)(WDGItem item, int32_t units);
  bool (*GetBooleanValue)(WDGItem item);
  void (*SetBooleanValue)(WDGItem item, bool value);
  void (*Enable)(WDGItem item, bool enable);
  void (*Show)(WDGItem item, bool show);
  // Gives the item the keyboard focus.
  void (*Activate)(WDGItem item, bool active);
  WDGRect (*GetBoundsRect)(WDGItem item);
  void (*SetBoundsRect)(WDGItem item, WDGRect bounds);
  // Offsets in units; start may lie after end.
  void (*GetSelectionRange)(WDGItem item, int32_t* start, int32_t* end);
  void (*SetSelectionRange)(WDGItem item, int32_t start, int32_t end);
  WDGItem (*Create)(WDGDialog dialog, WDGItemID id, const char* type, WDGRect bounds,
                    WDGItemInitProc init, void* data);
  void (*Destroy)(WDGItem item);
  // The height that the text takes in the item's font when it wraps at that width.
  int32_t (*MeasureTextHeight)(WDGItem item, const char16_t* text, int32_t width);
  // The whole number that the text begins with, kept within the item's range; the range's lower
  // end when the text holds none.
  int32_t (*GetIntValue)(WDGItem item);
  void (*SetIntValue)(WDGItem item, int32_t value);
  void (*SetIntRange)(WDGItem item, int32_t smallest, int32_t largest);
  // The procedure that draws the item whenever it shows anew; null for the default.
  void (*SetDrawProc)(WDGItem item, WDGItemDrawProc proc);
  // Draws what the item shows by itself: nothing for an item that its plug-in draws.
  void (*DefaultDraw)(WDGItem item, WDGDrawer drawer);
  // Has the item drawn again soon.
  void (*Invalidate)(WDGItem item);
  // Bits of how the item behaves, such as kWDGStyleSeveralSelected.
  uint32_t (*GetStyle)(WDGItem item);
};

// A list box whose user selects several entries at once.
constexpr uint32_t kWDGStyleSeveralSelected = 1;

// The entries of a hierarchy list, each of which may hold a level of its own. One entry of the
// whole list is selected at a time.
struct WDGHierarchyListSuite {
  static constexpr char kName[] = "WDG Hierarchy List Suite";
  static constexpr int32_t kVersion = 5;

  // The top level of a hierarchy list item; null for other items.
  WDGHierarchyList (*GetItemList)(WDGItem item);
  // At index -1, or past the end, the entry goes last.
  WDGListEntry (*InsertEntry)(WDGHierarchyList list, int32_t index);
  int32_t (*CountEntries)(WDGHierarchyList list);
  WDGListEntry (*IndexEntry)(WDGHierarchyList list, int32_t index);
  // The entry whose children the level is; null for the top level.
  WDGListEntry (*GetParentEntry)(WDGHierarchyList list);
  // The selected entries of the level and the levels below it.
  int32_t (*NumberOfSelectedEntries)(WDGHierarchyList list);
  WDGListEntry (*IndexSelectedEntry)(WDGHierarchyList list, int32_t index);
  // Procedures for the entries of the level, as a list box has for its entries; null ones give the
  // default handling. Each entry keeps its own destroy procedure.
  void (*SetEntryProcs)(WDGHierarchyList list, WDGListEntryDrawProc draw,
                        WDGListEntryTrackProc track, WDGListEntryNotifyProc notify);
};

struct WDGListEntrySuite {
  static constexpr char kName[] = "WDG List Entry Suite";
  static constexpr int32_t kVersion = 4;

  WDGHierarchyList (*GetList)(WDGListEntry entry);
  // The level of the entry's children, made when first asked for.
  WDGHierarchyList (*GetChildList)(WDGListEntry entry);
  void (*SetTextW)(WDGListEntry entry, const char16_t* text);
  int32_t (*GetTextLengthW)(WDGListEntry entry);
  // Copies at most capacity - 1 units and a terminating 0.
  void (*GetTextW)(WDGListEntry entry, char16_t* text, int32_t capacity);
  void (*SetID)(WDGListEntry entry, int32_t id);
  int32_t (*GetID)(WDGListEntry entry);
  void* (*GetUserData)(WDGListEntry entry);
  void (*SetUserData)(WDGListEntry entry, void* data);
  // Called once when the entry goes, with its user data still set; null for none.
  void (*SetDestroyProc)(WDGListEntry entry, void (*destroy)(WDGListEntry entry));
  void (*Select)(WDGListEntry entry, bool select);
  bool (*IsSelected)(WDGListEntry entry);
  // Removes the entry with its children.
  void (*Destroy)(WDGListEntry entry);
  // Draws the entry's text.
  void (*DefaultDraw)(WDGListEntry entry, WDGDrawer drawer);
  bool (*DefaultTrack)(WDGListEntry entry, WDGTracker tracker);
  void (*DefaultNotify)(WDGListEntry entry, WDGNotifier notifier);
};

// Drawing with one colour at a time, black at first, clipped to the bounds.
struct WDGDrawerSuite {
  static constexpr char kName[] = "WDG Drawer Suite";
  static constexpr int32_t kVersion = 5;

  WDGRect (*GetBoundsRect)(WDGDrawer drawer);
  void (*SetColor)(WDGDrawer drawer, const PDColorValueRec* color);
  void (*FillRect)(WDGDrawer drawer, WDGRect rect);
  void (*FrameRect)(WDGDrawer drawer, WDGRect rect);
  // One line of text in the dialog's font, its top-left corner at the point.
  void (*DrawTextW)(WDGDrawer drawer, const char16_t* text, int32_t left, int32_t top);
  void (*DrawImage)(WDGDrawer drawer, WDGImage image, int32_t left, int32_t top);
};

// Off-screen images, into which a drawer draws before the image is drawn at once.
struct WDGImageSuite {
  static constexpr char kName[] = "WDG Image Suite";
  static constexpr int32_t kVersion = 2;

  // Transparent at first; null when a side is not positive or above 4096. The value is the
  // caller's own.
  WDGImage (*Create)(int32_t width, int32_t height, int32_t value);
  void (*Destroy)(WDGImage image);
  int32_t (*GetWidth)(WDGImage image);
  int32_t (*GetHeight)(WDGImage image);
  // A drawer into the image until EndDrawing; null while another is open.
  WDGDrawer (*BeginDrawing)(WDGImage image);
  void (*EndDrawing)(WDGImage image, WDGDrawer drawer);
};

// List boxes: their entries, each with a text, an index and a tag.
struct WDGListSuite {
  static constexpr char kName[] = "WDG List Suite";
  static constexpr int32_t kVersion = 4;

  // At index -1, or past the end, the entry goes last.
  WDGEntry (*InsertEntry)(WDGItem list, int32_t index);
  int32_t (*CountEntries)(WDGItem list);
  WDGEntry (*IndexEntry)(WDGItem list, int32_t index);
  // The selected entry, null when none.
  WDGEntry (*GetActiveEntry)(WDGItem list);
  // The first entry with that text, null when none.
  WDGEntry (*FindEntryW)(WDGItem list, const char16_t* text, bool ignoreCase);
  // A line between entries, which counts as an entry without text and is never selected.
  WDGEntry (*InsertSeparator)(WDGItem list, int32_t index);
  // Procedures for every entry of a list box; null ones give the default handling. The host tells
  // the entry that the user selects or opens after it tells the list, and offers it the keys that
  // neither the dialog nor the list handles. The destroy procedure is called once for each entry
  // that goes, with its user data still set.
  void (*SetEntryProcs)(WDGItem list, WDGEntryDrawProc draw, WDGEntryTrackProc track,
                        WDGEntryNotifyProc notify, WDGEntryDestroyProc destroy);
};

struct WDGEntrySuite {
  static constexpr char kName[] = "WDG Entry Suite";
  static constexpr int32_t kVersion = 6;

  WDGItem (*GetList)(WDGEntry entry);
  void (*SetTextW)(WDGEntry entry, const char16_t* text);
  int32_t (*GetIndex)(WDGEntry entry);
  void (*SetTag)(WDGEntry entry, intptr_t tag);
  intptr_t (*GetTag)(WDGEntry entry);
  void (*Select)(WDGEntry entry, bool select);
  void (*Destroy)(WDGEntry entry);
  int32_t (*GetTextLengthW)(WDGEntry entry);
  // Copies at most capacity - 1 units and a terminating 0.
  void (*GetTextW)(WDGEntry entry, char16_t* text, int32_t capacity);
  bool (*IsSelected)(WDGEntry entry);
  // Shows a picture, given as the bytes of a PNG file, before the entry's text; null bytes take it
  // away. Raises for bytes that are not a picture.
  void (*SetPicture)(WDGEntry entry, const void* png, size_t size);
  // The size of the entry's picture in pixels; 0 and 0 when it has none.
  void (*GetPictureSize)(WDGEntry entry, int32_t* width, int32_t* height);
  void* (*GetUserData)(WDGEntry entry);
  void (*SetUserData)(WDGEntry entry, void* data);
  // Draws the entry's text, and its picture before it.
  void (*DefaultDraw)(WDGEntry entry, WDGDrawer drawer);
  bool (*DefaultTrack)(WDGEntry entry, WDGTracker tracker);
  void (*DefaultNotify)(WDGEntry entry, WDGNotifier notifier);
};

// The height of an entry that its plug-in draws.
constexpr int32_t kWDGDrawnEntryHeight = 20;

struct WDGNotifierSuite {
  static constexpr char kName[] = "WDG Notifier Suite";
  static constexpr int32_t kVersion = 2;

  bool (*IsNotifierType)(WDGNotifier notifier, const char* type);
  WDGItem (*GetItem)(WDGNotifier notifier);
};

struct WDGTrackerSuite {
  static constexpr char kName[] = "WDG Tracker Suite";
  static constexpr int32_t kVersion = 1;

  int32_t (*GetAction)(WDGTracker tracker);
  int32_t (*GetVirtualKey)(WDGTracker tracker);
  bool (*TestModifier)(WDGTracker tracker, uint32_t modifier);
};

// Runs dialogs as windows of the platform's toolkit.
struct WDGUITConversionSuite {
  static constexpr char kName[] = "WDG UIT Conversion Suite";
  static constexpr int32_t kVersion = 2;

  // Makes the dialog from the layout of that name and id in the plug-in's resources, calls the init
  // procedure, runs it until an item ends it, destroys it, and answers that item's id (0 when the
  // layout cannot be read).
  WDGItemID (*Modal)(SuitePluginRef plugin, const char* name, uint32_t id, int32_t style,
                     WDGDialogInitProc init, void* data, int32_t options, void* parentWindow);
  // Makes the dialog and calls the init procedure, without running it; null on failure.
  WDGDialog (*CreateDialog)(SuitePluginRef plugin, const char* name, uint32_t id, int32_t style,
                            WDGDialogInitProc init, void* data, int32_t options);
  // The item of that id among the group's items, itself included.
  WDGItem (*FindItem)(WDGItem group, WDGItemID id);
  // Moves a group item, with the items in it, into another dialog's group, at that group's origin.
  void (*SetParent)(WDGItem group, WDGItem newParent);
};

// A page of the preferences window, which the host calls with the client data first. The host
// loads a page into the container item when it first shows it, validates every loaded page when
// the user confirms, then saves them, and disposes of them when the window closes.
struct QVPrefsPanelRec {
  uint32_t size;
  QSAtom name;
  void* clientData;
  const char* (*GetUIName)(void* client);
  // The bounds come with the container's top-left corner and go back with the page's size.
  void (*Load)(void* client, WDGItem container, WDGRect* bounds);
  void (*Dispose)(void* client);
  void (*Show)(void* client);
  void (*Hide)(void* client);
  bool (*Validate)(void* client);
  void (*SaveData)(void* client);
  void (*NotifyEvent)(void* client, WDGNotifier notifier);
  bool (*IsPreferredPanel)(void* client);
};
