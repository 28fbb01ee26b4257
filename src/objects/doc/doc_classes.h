// The classes of the things that documents hold.
#pragma once

// Registers them once the application has started.
void QTZDocClassesInit();
