// Origins, and the record of those from which each document's scripts have taken data.
#pragma once

#include <deque>
#include <set>
#include <string>

#include "foundation/url.h"
#include "tezra/script.h"

// The texts are UTF-8.
struct SchemeAndHost {
  std::string scheme;
  std::string host;
  std::string url;  // What it was made from, if anything. It is never compared.
};

// By scheme and then by host, each without regard to ASCII case.
struct SchemeAndHostLess {
  bool operator()(const SchemeAndHost& a, const SchemeAndHost& b) const;
};
using OriginSet = std::set<SchemeAndHost, SchemeAndHostLess>;

// The parts of a URL as a user may write it, which point into `url`; all empty for a malformed one.
// A bare host name is made an http URL, and with a document any other relative one absolute.
UrlParts TZCrackURL(PDDoc doc, std::string& url);

// Whether two URLs name the same file, or by the same scheme a server whose name is spelt the same.
bool IsSameOrigin(std::string a, std::string b);

// The private data of a document's object that points to its STokenSets.
inline constexpr char kSTokenKey[] = "SToken";

struct STokenSets {
  OriginSet sources;   // Whose data the scripts have taken in.
  OriginSet approved;  // To which they were allowed to send data.
  int32_t references = 1;
};

// The record of a document's object, which is made on demand.
STokenSets& EnsureSToken(TZObject docObject);
// Makes a new document's object share the record of the document whose script is running, if any.
void ShareRunningSToken(TZObject docObject);
// Makes two documents' objects share one record, which holds the sources of both. `mine` may be
// null.
void ShareSTokenRecord(TZObject mine, TZObject listed);
// The destruct procedure of documents' objects.
QSBool ReleaseSTokenProc(TZObject docObject, const char*, TZObject, TZVal);

// The document's sources, with those remembered from earlier runs.
const OriginSet& DocSources(PDDoc doc);
// Notes that the document has taken data in. A new source that is not approved ends all approvals.
void RecordDocSource(PDDoc doc, const SchemeAndHost& origin);

// The sources that a document had when it was saved with these identifiers.
struct PDDocSecuritySet {
  std::string permanentID;
  std::string changingID;
  OriginSet sources;
};
// The newest is in front.
inline std::deque<PDDocSecuritySet> gPDDSDeque;
// The most that gPDDSDeque holds, in memory as in the file.
inline constexpr size_t kRememberedDocuments = 500;
