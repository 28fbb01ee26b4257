// `app.thermometer`, the progress bar of long scripts.
#pragma once

#include "tezra/script.h"

// Once, when the application starts.
void QTZProgressMonitorInit();

// Ends the current thermometer, and answers the document.
PDDoc QTZProgressMonitorWillClose(PDDoc doc);
