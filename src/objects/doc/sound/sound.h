// The class "Sound", which stands for a named sound of a document.
#pragma once

// Ends its objects with their documents.
void QTZSoundInit();
