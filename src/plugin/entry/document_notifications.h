// How the script layer follows the life of documents.
#pragma once

// Registers the notifications about documents, and the permission handler.
void QTZDocInit();

// Registers the clean-up of named pages after pages are deleted.
void QFRegisterVisibleNotifications();
