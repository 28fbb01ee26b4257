// The members of a document, by topic. Each list is defined in the file of its topic.
#pragma once

#include <span>

#include "runtime/members.h"

using MemberList = std::span<const Member>;
