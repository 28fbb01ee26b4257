// The records and codes of documents, and of the things in them that are PDF objects.
#pragma once

#include "tezra/errors.h"
#include "tezra/types.h"

inline constexpr QSErrorCode kErrorNoSuchPage = MakeErrorCode(ErrorSystem::kDocument, 1);
inline constexpr QSErrorCode kErrorDocumentHasNoFile = MakeErrorCode(ErrorSystem::kDocument, 2);

// Each is its dictionary, or the null object for none.
using PDAction = CosObj;
using PDAnnot = CosObj;
using PDBookmark = CosObj;
using PDNameTree = CosObj;

// The bits of a document's flags. A save that is not a copy clears all three.
enum PDDocFlag : uint32_t {
  kDocDirty = 0x1,
  kDocRequiresFullSave = 0x2,
  kDocTemporary = 0x8,
};

// Every save writes the whole document. After a copy the document keeps its file and its flags.
enum class PDSaveFlags : uint32_t { kNone = 0, kCopy = 0x2 };

// The two strings of a document's identifier. Every save renews the second.
enum class PDDocIdElement : int32_t { kPermanent = 0, kChanging = 1 };

enum class PasswordPrompt : bool { kNever, kWhenNeeded };

using PDWordFinder = struct _t_PDWordFinder*;
using PDWord = struct _t_PDWord*;

// What follows a word.
enum PDWordAttribute : uint16_t {
  kWordBlankFollows = 0x800,
  kWordEndsLine = 0x8000,
};
