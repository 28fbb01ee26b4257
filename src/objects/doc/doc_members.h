// The members of a document, by topic. Each list is defined in the file of its topic.
#pragma once

#include "runtime/members.h"

extern const MemberList kDocBookmarkMembers;
extern const MemberList kDocDataObjectMembers;
extern const MemberList kDocFileMembers;
extern const MemberList kDocIconMembers;
extern const MemberList kDocOCGMembers;
extern const MemberList kDocInfoMembers;
extern const MemberList kDocLinksMembers;
extern const MemberList kDocMailMembers;
extern const MemberList kDocPagesMembers;
extern const MemberList kDocPermissionsMembers;
extern const MemberList kDocPageSequenceMembers;
extern const MemberList kDocColorMembers;
extern const MemberList kDocPrintingMembers;
extern const MemberList kDocSavingMembers;
extern const MemberList kDocScriptsMembers;
extern const MemberList kDocSoundMembers;
extern const MemberList kDocStateMembers;
extern const MemberList kDocTransitionsMembers;
extern const MemberList kDocViewMembers;
extern const MemberList kDocWatermarksMembers;
extern const MemberList kDocWindowMembers;
extern const MemberList kDocWordsMembers;

// Closes the documents opened from attachments with the documents that hold them.
void QTZOpenedAttachmentsInit();
// Keeps the words of pages from outliving their changes.
void QTZWordFinderInit();
// Ends the information objects of documents that close.
void QTZInfoInit();
