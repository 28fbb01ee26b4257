// A file with the shape of a real manual, for benchmarks of work whose cost could grow with it.
#pragma once

#include <string>

// 1,000 pages of a real manual's text and fonts, with 20,000 links, 5,000 named destinations in a
// tree of several levels and an outline of 2,000 items, as typesetting programs write them.
void WriteManual(const std::string& path);

// A page's named destinations are "p<page>.<0 to 4>".
constexpr int kManualPages = 1000;
