// Reads and writes a document's base URI, and resolves URLs against it.
#include "hostdata/pdf/document_url.h"

#include "foundation/atoms.h"
#include "foundation/host_error.h"
#include "foundation/object_bytes.h"
#include "foundation/percent_encoding.h"
#include "hostdata/cos/dictionaries.h"
#include "tezra/host/document.h"
#include "tezra/host/network.h"
#include "tezra/host/web_capture.h"
#include "tezra/unicode.h"

namespace {

// A document's base URI is kept as the Base string of the catalog's URI dictionary, and relative
// URLs are resolved against it. ComputeAbsoluteURL gets its base here: the stored one if it is not
// empty, else the captured address if the host gives one, else the file's URL. Marked text is
// turned into a URL first, since the resolver takes plain bytes.
std::string ResolutionBase(PDDoc doc) {
  const std::string stored = QFPDDocGetBaseURI(doc);
  std::string base = IsMarked(stored) ? UnitsToUrl(FromMarkedOrUtf8(stored)) : stored;
  if (!base.empty()) return base;
  const HostBlock<char> source(gHostWebCaptureHFT ? HostWebCapture_GetDocURL(doc) : nullptr);
  return source ? source.get() : FileUrlOf(doc);
}

}  // namespace

std::string QFPDDocGetBaseURI(PDDoc doc) {
  // A host error while reading gives the same empty string as a missing entry, so callers simply
  // go on to the next base.
  return OrOnHostError(std::string(), [&] {
    const CosObj catalog = HostObjects_GetRoot(HostDocument_GetCosDocument(doc));
    const CosObj uri = HostObjects_DictGet(catalog, URI_K);
    const CosObj base = HostObjects_DictGet(uri, Base_K);
    const bool wellFormed =
        HostObjects_GetType(uri) == CosType::kDict && HostObjects_GetType(base) == CosType::kString;
    return wellFormed ? TextBytesOf(base) : std::string();
  });
}

// Host errors are not caught here, unlike in the reader, so a failed write reaches the caller.
void SetBaseURI(PDDoc doc, std::string_view url) {
  const CosDoc objects = HostDocument_GetCosDocument(doc);
  const CosObj uri = PICosDictEnsure(HostObjects_GetRoot(objects), URI_K);
  HostObjects_DictPut(uri, Base_K, HostObjects_NewString(objects, kDirect, url.data(), url.size()));
}

std::string FileUrlOf(PDDoc doc) {
  const QSFile file = HostDocument_GetFile(doc);
  const HostBlock<char> url(file ? HostUtility_GetFileURL(file) : nullptr);
  return url ? url.get() : "";
}

std::string ComputeAbsoluteURL(PDDoc doc, const std::string& url) {
  const std::string base = ResolutionBase(doc);
  if (base.empty() || !gHostNetworkHFT) return url;
  const HostBlock<char> absolute(HostNetwork_ResolveURL(base.c_str(), url.c_str()));
  return absolute ? absolute.get() : url;
}
