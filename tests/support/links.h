// Where the links of a saved file lead, as another reader finds them.
#pragma once

#include <string>
#include <vector>

// One line a link that goes to a place in the file, in the order of the pages and of their
// annotations: "3 -> 17", pages counted from 1, or "3 -> none" where it leads to no page.
std::vector<std::string> LinksOf(const std::string& path);

// The links of pages `first` to `last` (from 1) that lead among them, numbered as they are in a
// file of those pages alone.
std::vector<std::string> LinksAmong(const std::vector<std::string>& links, int first, int last);
