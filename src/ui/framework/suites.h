// The dialog manager's suites, acquired once and cached for the life of the plug-in.
#pragma once

#include "tezra/host/dialogs.h"

// Each answers its suite, or null when the host refused it or it has been released.
const WDGDialogSuite* getWDGDialog();
const WDGItemSuite* getWDGItem();
const WDGListSuite* getWDGList();
const WDGEntrySuite* getWDGEntry();
const WDGImageSuite* getWDGImage();
const WDGDrawerSuite* getWDGDrawer();
const WDGHierarchyListSuite* getWDGHierarchyList();
const WDGListEntrySuite* getWDGListEntry();
const WDGNotifierSuite* getWDGNotifier();
const WDGTrackerSuite* getWDGTracker();
const WDGUITConversionSuite* getWDGUITConversionSuite();

// Acquires every suite that the host serves, once; the others stay null.
void AcquireWDGSuitesFromCQorvWDGDialog();
// Releases them when the suites are unloaded. They are not acquired again.
void ReleaseWDGSuites();
