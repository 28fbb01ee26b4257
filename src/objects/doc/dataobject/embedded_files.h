// The embedded files of a document: the entries of its "EmbeddedFiles" name tree, whose values are
// file specifications with their file's data.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tezra/host/documents.h"
#include "tezra/host/objects.h"
#include "tezra/types.h"

// An entry's name is text; its key is written as marked UTF-16, and is also found in
// PDFDocEncoding, as other programs may write it.
using EmbeddedFileEntry = std::pair<std::u16string, CosObj>;

// The entries, in the order of their keys.
std::vector<EmbeddedFileEntry> EmbeddedFilesOf(PDDoc doc);

// The file specification, or the null object.
CosObj FindEmbeddedFile(PDDoc doc, const std::u16string& name);

// Replaces an entry in either form of its key.
void PutEmbeddedFile(PDDoc doc, const std::u16string& name, CosObj fileSpec);
void RemoveEmbeddedFile(PDDoc doc, const std::u16string& name);

struct EmbeddedFileData {
  std::string bytes;
  std::u16string fileName;  // Its last component only is kept.
  std::string mimeType;     // May be empty.
  std::optional<QSTimeRec> created;
  std::optional<QSTimeRec> modified;
  std::u16string description;
};

// A new indirect file specification that holds the data compressed.
CosObj NewEmbeddedFile(PDDoc doc, const EmbeddedFileData& data);

// What a file specification tells. Each is empty where it has nothing.
std::u16string FileNameOf(CosObj fileSpec);
std::optional<std::string> MimeTypeOf(CosObj fileSpec);
int64_t SizeOf(CosObj fileSpec);
std::optional<QSTimeRec> CreationDateOf(CosObj fileSpec);
std::optional<QSTimeRec> ModDateOf(CosObj fileSpec);
std::optional<std::u16string> DescriptionOf(CosObj fileSpec);
void SetDescription(CosObj fileSpec, const std::u16string& description);
// The file's data; raises when it has none or it cannot be decoded.
std::string ContentsOf(CosObj fileSpec);
// The same as a stream that the caller closes.
QSStm OpenContents(CosObj fileSpec);

// The last component of a file name that a document supplies, never a folder part or "..";
// "attachment" when nothing of it is left.
std::u16string SafeFileName(std::u16string_view name);
