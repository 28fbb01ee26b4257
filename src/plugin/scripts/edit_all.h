// Editing every script of a document as one text, in which each script stands between tags that
// give its kind and name, and writing the edited scripts back.
#pragma once

#include <string>

#include "tezra/host/windows.h"
#include "tezra/types.h"

// Always 1. Writes nothing unless the document lets its scripts be edited.
QSBool TZEditAllJavaScripts(QVDoc window);

// The parts, for tests: the text of the window's scripts, and writing an edited text back. The
// latter answers false, after the alert, when blocks did not match or a write failed.
std::u16string EditAllText(QVDoc window);
bool EditAllReadAllScripts(QVDoc window, const std::u16string& edited);
