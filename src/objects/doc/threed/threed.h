// The 3D annotations of documents and the script values of their scenes.
#pragma once

// Adds the members to documents and makes the class "ScriptProxy", when the host has a 3D runtime.
void QTZ3DSceneContextInit();
