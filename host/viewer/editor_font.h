// The script editor's font, which the viewer keeps in its preferences.
#pragma once

#include <string>

namespace host {

// As Pango reads it: the family, then the size in points.
std::string EditorFontDescription();

}  // namespace host
