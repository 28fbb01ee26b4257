// The script layer's start and end within the host.
#pragma once

// Registers the notifications and procedures through which the host drives everything else.
void JSInit();

// Saves what must last and ends the engine. Does nothing the second time.
void JSTerm();
