// Platform path texts, and temporary paths for PDF and FDF files.
#pragma once

#include "tezra/types.h"

// Fills the text with the path as the platform spells it; leaves the text as it was when the host
// cannot give that.
void QSPathGetPlatformPathAsQSText(QSFileSys fileSys, QSPathName path, QSText text);

// A new temporary path whose name ends in ".Pdf" or ".Fdf", by the kind ('P' or 'F'), or null. A
// null file system becomes the default one. The caller releases the path.
QSPathName GetTempPathNameForPDForFDF(char kind, QSFileSys& fileSys);
