// What is known of the user's language and region.
#pragma once

// Contract only: nothing in Tezra calls it.
constexpr char16_t miGetUserNativeZeroDigit() { return u'0'; }

// Contract only: nothing in Tezra calls it.
constexpr bool miIsCurrentKeyBoardRightToLeft() { return false; }

// Whether the application is laid out from right to left.
bool IsUIMirrored();

// The local time in a strftime format, or as ctime gives it for null, without a last newline. The
// next call overwrites it.
// Contract only: nothing in Tezra calls it.
const char* miStrftime(const char* format);
