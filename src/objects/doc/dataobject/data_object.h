// The class "Data", which stands for a file embedded in a document.
#pragma once

// Ends its objects with their documents.
void QTZDataObjectInit();
