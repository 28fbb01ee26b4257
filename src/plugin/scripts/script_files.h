// Reading and writing whole script files, which are UTF-8, or UTF-16 with a mark in either order.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "foundation/path_name.h"

// The file's bytes; none when it cannot be read.
std::string LoadJSFileFromQSPathName(const CQSPathName& path, bool appendNewline);

// Whether the file now holds exactly these bytes. After a failure it holds its old ones.
[[nodiscard]] bool SaveJSFileFromQSPathName(const CQSPathName& path, std::string_view bytes);

// Appends CR LF in the encoding of the bytes, unless they are fewer than three.
void AppendScriptNewline(std::string& bytes);

// The text that the bytes of a script file stand for.
std::u16string DecodeScriptFile(std::string bytes);

// Swaps the two bytes of each 16-bit unit. An odd last byte stays.
void FLIP_BYTES(std::span<char> bytes);

// For a debugger component: a file of the application's JavaScript folder, with a line end and a
// terminator, in a block that the caller frees. Null, after telling the user, when it is missing.
extern "C" TEZRA_EXPORT char* TZLoadDebuggerFile(const char* name);
