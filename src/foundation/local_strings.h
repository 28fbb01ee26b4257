// Reading the localised strings. An unknown id or key gives an empty text, never an error.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/string_ids.h"
#include "tezra/types.h"

// The text in UTF-8.
std::string LocalText(StrIDS id);

// The text with each marker, such as "%sPAGE%", replaced by its value.
std::string LocalText(StrIDS id,
                      std::initializer_list<std::pair<std::string_view, std::string>> markers);

// The dictionary key of an id; null when it is out of range.
const char* StringKey(StrIDS id);

// These copy what fits into the buffer and return it, or null when there is no such text.
char* miGetLocalString(StrIDS id, char* buffer, size_t size);
char* miGetLocalStringFromStrID(const char* key, char* buffer, size_t size);
char* mdGetString(StrIDS id, char* buffer, size_t size);

// The same without the mnemonic markers: "&Open" is "Open", while "&&" stays.
char* mdGetButtonString(StrIDS id, char* buffer, size_t size);

// These fill a host text, which may be null.
// Contract only: nothing in Tezra calls it.
void miGetLocalStringEx(StrIDS id, QSText text);
void miGetLocalStringExFromStrID(const char* key, QSText text);
void miGetQSText(StrIDS id, QSText text);

// These read from whichever resources are current, without entering a resource context.
char* miGetLocalStringRaw(const char* key, char* buffer, size_t size);
void miGetLocalStringExRaw(const char* key, QSText text);

// Gives a key a text for the rest of the run, in place of what the dictionaries say.
void miAddLocalString(const char* key, const char* text);

// The host's string suite is acquired by the first lookup and held until it is released.
void AcquireLocalStringSuites();
void ReleaseLocalStringSuites();
