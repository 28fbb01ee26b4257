// `app.fs`, the viewer's full-screen mode and its settings.
#pragma once

// Once, when the application starts.
void QTZFullScreenInit();
