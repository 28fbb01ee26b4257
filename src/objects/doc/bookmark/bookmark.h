// The class "Bookmark" and the outline of documents.
#pragma once

// Registers the class and ends its objects with their documents.
void QTZBookmarkInit();
