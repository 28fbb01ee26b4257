// The console's window: read-only text and a button that clears it.
#pragma once

#include <string_view>

#include "tezra/host/notifications.h"

using GtkWidget = struct _GtkWidget;
using GdkEvent = union _GdkEvent;

// It starts hidden, and stays above the window of the document in front. GTK must have a display.
class CJSConsoleUnix {
 public:
  CJSConsoleUnix();
  CJSConsoleUnix(const CJSConsoleUnix&) = delete;
  CJSConsoleUnix& operator=(const CJSConsoleUnix&) = delete;
  ~CJSConsoleUnix();

  // Shows the window, with the UTF-8 text added at its end.
  void Append(std::string_view text);

 private:
  static void clearTextCallback(GtkWidget*, void* console);
  static int windowDeleteCallback(GtkWidget*, GdkEvent*, void* console);
  static void appFrontDocDidChangeProc(QVDoc doc, void* console);
  static void qvDocQVWindowDidChangeProc(QVDoc doc, QVWindow, QVWindow, void* console);

  void StayAbove(QVDoc doc);
  void PlaceBesideParent();

  GtkWidget* window_;
  GtkWidget* textView_;
  bool placed_ = false;
};

// The one console, made on first demand; null while GTK has no display.
CJSConsoleUnix* ConsoleWindow();

// Leaves nothing behind that could call the plug-in after it is unloaded.
void DestroyConsoleWindow();
