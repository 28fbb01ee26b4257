// The list of members that the restriction tables do not describe, for whoever maintains them.
#pragma once

// Adds a line to the file in the user's JavaScript folder. A failure writes nothing.
void DumpMissingMember(const char* className, const char* member);
