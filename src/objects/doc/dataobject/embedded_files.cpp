// Reads and writes the "EmbeddedFiles" name tree and the file specifications in it.
#include "objects/doc/dataobject/embedded_files.h"

#include "foundation/host_error.h"
#include "foundation/lazy_atom.h"
#include "foundation/memory.h"
#include "foundation/object_bytes.h"
#include "foundation/stream.h"
#include "foundation/text.h"
#include "foundation/time_format.h"
#include "foundation/time_record.h"
#include "hostdata/pdf/named_entries.h"
#include "tezra/host/document.h"
#include "tezra/numbers.h"
#include "tezra/unicode.h"

namespace {

// Turns embedded files into PDF objects and back. The name tree is reached through NamedEntries,
// and its values are file specifications whose EF dictionary leads to the stream with the data.
// NewEmbeddedFile builds such a specification and PutEmbeddedFile then enters it under a name; the
// two are separate steps, and a file is not in the tree until the second. The readers take a
// specification from FindEmbeddedFile and follow the same path through StreamOf, treating missing
// parts as absent values.
constinit const CLazyAtom kEmbeddedFilesTree{"EmbeddedFiles"};
constinit const CLazyAtom kCreationDate{"CreationDate"};
constinit const CLazyAtom kDesc{"Desc"};
constinit const CLazyAtom kEF{"EF"};
constinit const CLazyAtom kEmbeddedFileType{"EmbeddedFile"};
constinit const CLazyAtom kF{"F"};
constinit const CLazyAtom kFilespec{"Filespec"};
constinit const CLazyAtom kFilter{"Filter"};
constinit const CLazyAtom kFlateDecode{"FlateDecode"};
constinit const CLazyAtom kModDate{"ModDate"};
constinit const CLazyAtom kParams{"Params"};
constinit const CLazyAtom kSize{"Size"};
constinit const CLazyAtom kSubtype{"Subtype"};
constinit const CLazyAtom kType{"Type"};
constinit const CLazyAtom kUF{"UF"};

NamedEntries FilesOf(PDDoc doc) { return NamedEntries(doc, kEmbeddedFilesTree); }

// Gives the null object for anything but a dictionary, so that lookups can be chained through
// missing parts, as SizeOf does, without a test at each step.
CosObj Get(CosObj dictionary, QSAtom key) {
  return HostObjects_GetType(dictionary) == CosType::kDict ? HostObjects_DictGet(dictionary, key)
                                                           : CosObj();
}

// F is preferred, and UF is used when F holds no stream. With neither key the result is the null
// object.
CosObj StreamOf(CosObj fileSpec) {
  const CosObj files = Get(fileSpec, kEF);
  const CosObj stream = Get(files, kF);
  return HostObjects_GetType(stream) == CosType::kStream ? stream : Get(files, kUF);
}

std::optional<std::u16string> TextAt(CosObj dictionary, QSAtom key) {
  const CosObj text = Get(dictionary, key);
  // A missing key and a value of another type are treated alike, as no text.
  if (HostObjects_GetType(text) != CosType::kString) return std::nullopt;
  return CQSText::FromPdfText(TextBytesOf(text)).Units();
}

std::optional<QSTimeRec> DateAt(CosObj fileSpec, QSAtom key) {
  // This is the Params dictionary of the embedded stream, not a date; the dates lie there and not
  // in the file specification itself.
  const CosObj date = Get(HostObjects_StreamDict(StreamOf(fileSpec)), kParams);
  QSTimeRec record{};
  const CosObj text = Get(date, key);
  if (HostObjects_GetType(text) != CosType::kString) return std::nullopt;
  // Text that cannot be read as a date counts as no date, so a script sees null for it.
  if (!miTimeStringToTimeRec(TextBytesOf(text).c_str(), &record)) return std::nullopt;
  return record;
}

CosObj NewString(CosDoc objects, std::string_view bytes) {
  return HostObjects_NewString(objects, kDirect, bytes.data(), bytes.size());
}

CosObj NewDate(CosDoc objects, const QSTimeRec& record) {
  const HostBlock<char> text(miTimeRecToString(&record, TimeForm::kPdfWithZone));
  // Raised while the specification is still being built, so the name tree has not been touched
  // yet.
  if (!text) RaiseHostError(kErrorBadParameter);
  return NewString(objects, text.get());
}

}  // namespace

std::vector<EmbeddedFileEntry> EmbeddedFilesOf(PDDoc doc) { return FilesOf(doc).All(); }

CosObj FindEmbeddedFile(PDDoc doc, const std::u16string& name) { return FilesOf(doc).Find(name); }

// Expects a specification that NewEmbeddedFile made for the same document, since its objects
// belong to that document.
void PutEmbeddedFile(PDDoc doc, const std::u16string& name, CosObj fileSpec) {
  FilesOf(doc).Put(name, fileSpec);
}

void RemoveEmbeddedFile(PDDoc doc, const std::u16string& name) { FilesOf(doc).Remove(name); }

// Works from the inside out: the parameters, the stream's attributes, the stream, the EF
// dictionary and at last the specification, the one dictionary made indirect here. The caller
// still has to enter the result with PutEmbeddedFile.
CosObj NewEmbeddedFile(PDDoc doc, const EmbeddedFileData& data) {
  const CosDoc objects = HostDocument_GetCosDocument(doc);
  const auto put = [](CosObj dictionary, QSAtom key, CosObj value) {
    HostObjects_DictPut(dictionary, key, value);
  };
  const auto name = [&](QSAtom atom) { return HostObjects_NewName(objects, kDirect, atom); };

  const CosObj params = HostObjects_NewDict(objects, kDirect);
  // Counts the bytes as given, before any filter, so that SizeOf can answer later without decoding
  // the stream.
  put(params, kSize, HostObjects_NewInteger(objects, kDirect, Saturate(data.bytes.size())));
  // A date that is not given leaves its key out, and DateAt then reports none.
  if (data.created) put(params, kCreationDate, NewDate(objects, *data.created));
  if (data.modified) put(params, kModDate, NewDate(objects, *data.modified));

  const CosObj attributes = HostObjects_NewDict(objects, kDirect);
  put(attributes, kType, name(kEmbeddedFileType));
  // An empty type writes no Subtype, which MimeTypeOf reads back as absent.
  if (!data.mimeType.empty()) {
    put(attributes, kSubtype, name(HostKernel_AtomFromString(data.mimeType.c_str())));
  }
  put(attributes, kFilter, name(kFlateDecode));
  put(attributes, kParams, params);
  // The bytes are passed on as decoded data although the attributes name FlateDecode. The memory
  // stream has to stay open until the new stream is made from it.
  const OwnedStream source(HostUtility_OpenMemoryStream(data.bytes.data(), data.bytes.size()));
  const CosObj stream =
      HostObjects_NewStream(objects, source.get(), CosStreamForm::kDecoded, attributes);

  // The name may come straight from a script, so only its last part is stored: "a/b.txt" becomes
  // "b.txt".
  const std::u16string fileName = SafeFileName(data.fileName);
  const CosObj files = HostObjects_NewDict(objects, kDirect);
  // One stream serves both keys, so the data is not stored twice.
  put(files, kF, stream);
  put(files, kUF, stream);
  const CosObj fileSpec = HostObjects_NewDict(objects, kIndirect);
  put(fileSpec, kType, name(kFilespec));
  // Both in the form of the key, so that other readers find the file by either.
  const std::string storedName = KeysOf(fileName).front();
  put(fileSpec, kF, NewString(objects, storedName));
  put(fileSpec, kUF, NewString(objects, storedName));
  put(fileSpec, kEF, files);
  if (!data.description.empty()) SetDescription(fileSpec, data.description);
  return fileSpec;
}

std::u16string FileNameOf(CosObj fileSpec) {
  // A file specification may also be a plain string, which is then the file name itself.
  if (HostObjects_GetType(fileSpec) == CosType::kString) {
    return CQSText::FromPdfText(TextBytesOf(fileSpec)).Units();
  }
  // UF wins over F, and the name is empty when neither holds a string.
  return TextAt(fileSpec, kUF).value_or(TextAt(fileSpec, kF).value_or(u""));
}

std::optional<std::string> MimeTypeOf(CosObj fileSpec) {
  const CosObj type = Get(HostObjects_StreamDict(StreamOf(fileSpec)), kSubtype);
  if (HostObjects_GetType(type) != CosType::kName) return std::nullopt;
  return HostKernel_AtomToString(HostObjects_GetNameValue(type));
}

int64_t SizeOf(CosObj fileSpec) {
  const CosObj size = Get(Get(HostObjects_StreamDict(StreamOf(fileSpec)), kParams), kSize);
  // A recorded size is given as it stands, without comparing it with the data. Without one the
  // whole stream is decoded just to count its bytes.
  if (HostObjects_GetType(size) == CosType::kInteger) return HostObjects_GetIntegerValue(size);
  return static_cast<int64_t>(ContentsOf(fileSpec).size());
}

std::optional<QSTimeRec> CreationDateOf(CosObj fileSpec) { return DateAt(fileSpec, kCreationDate); }

std::optional<QSTimeRec> ModDateOf(CosObj fileSpec) { return DateAt(fileSpec, kModDate); }

std::optional<std::u16string> DescriptionOf(CosObj fileSpec) { return TextAt(fileSpec, kDesc); }

// Replaces an earlier description. An empty one is still written here, whereas NewEmbeddedFile
// leaves the key out.
void SetDescription(CosObj fileSpec, const std::u16string& description) {
  const std::string bytes = CQSText(description).PdfText();
  HostObjects_DictPut(fileSpec, kDesc, NewString(HostObjects_GetDocument(fileSpec), bytes));
}

std::string ContentsOf(CosObj fileSpec) {
  const OwnedStream data(OpenContents(fileSpec));
  return ReadAll(data.get());
}

// The stream is the caller's to close; ContentsOf does so by holding it in an OwnedStream.
QSStm OpenContents(CosObj fileSpec) {
  return HostObjects_OpenStream(StreamOf(fileSpec), CosStreamForm::kDecoded);
}

std::u16string SafeFileName(std::u16string_view name) {
  // Cuts after the last separator of either kind or colon, so "C:\dir\a.txt" gives "a.txt",
  // whatever system the name came from.
  const size_t slash = name.find_last_of(u"/\\:");
  if (slash != name.npos) name.remove_prefix(slash + 1);
  // "dir/" leaves nothing, and "." and ".." mean folders; a fixed name replaces these, so the
  // result is never empty.
  if (name.empty() || name == u"." || name == u"..") return u"attachment";
  return std::u16string(name);
}
