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
// An optional content configuration.
using PDOCConfig = CosObj;

using PDOCContext = struct _t_PDOCContext*;
using PDOCG = struct _t_PDOCG*;
// Answers whether to go on.
using PDOCGEnumProc = bool (*)(PDOCG group, void* clientData);

// A copy of an action and all that it leads to, kept apart from every document until destroyed.
using PDActionClipboardData = struct _t_PDActionClipboardData*;

// A range of selected text, as four numbers in this order.
struct _t_PDTextSelectRange {
  int32_t f1, f2, f3, f4;
  friend bool operator==(const _t_PDTextSelectRange&, const _t_PDTextSelectRange&) = default;
};
using PDTextSelectRangeRec = _t_PDTextSelectRange;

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

// Words of a page that are selected.
using PDTextSelect = struct _t_PDTextSelect*;
// Answer whether to go on.
using PDTextSelectQuadProc = bool (*)(const QSFixedQuad& quad, void* clientData);
using PDTextSelectTextProc = bool (*)(const char* bytes, size_t size, void* clientData);

// What follows a word.
enum PDWordAttribute : uint16_t {
  kWordBlankFollows = 0x800,
  kWordEndsLine = 0x8000,
};
