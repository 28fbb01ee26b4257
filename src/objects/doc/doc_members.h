// The members of a document, by topic. Each list is defined in the file of its topic.
#pragma once

#include <span>

#include "runtime/members.h"

using MemberList = std::span<const Member>;

extern const MemberList kDocFileMembers;
extern const MemberList kDocSavingMembers;
extern const MemberList kDocStateMembers;
extern const MemberList kDocWindowMembers;
