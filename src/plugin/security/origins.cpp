// Orders origins, cracks URLs leniently, and keeps the documents' sources.
#include "plugin/security/origins.h"

#include "foundation/ascii.h"
#include "hostdata/pdf/document_url.h"
#include "plugin/security/global_settings.h"
#include "runtime/typed_values.h"
#include "runtime/upcalls.h"

namespace {

constexpr size_t kShortestHostName = 5;

UrlParts Crack(const char* url) {
  UrlParts parts;
  CrackUrl(url, &parts);
  return parts;
}

bool IsBareHostName(const UrlParts& parts) {
  const auto fits = [](char c) { return c == '.' || IsAsciiLetter(c) || IsAsciiDigit(c); };
  return parts.user.empty() && parts.password.empty() && parts.path.size() >= kShortestHostName &&
         std::ranges::count(parts.path, '.') >= 2 && std::ranges::all_of(parts.path, fits);
}

// A feed's URL wraps another, whose kind and host count.
UrlParts UnwrapFeed(const UrlParts& outer) {
  // The path is a view into terminated text, so data() runs on to the end of the whole URL, and a
  // query behind the path is cracked with the inner one.
  UrlParts inner = Crack(outer.path.data());
  inner.scheme = outer.scheme;
  return inner.host.empty() ? outer : inner;
}

}  // namespace

// A set in this order keeps one entry for HTTP and http at the same host, and a second insert
// leaves the first one's url in place.
bool SchemeAndHostLess::operator()(const SchemeAndHost& a, const SchemeAndHost& b) const {
  return std::pair(ToAsciiLower(a.scheme), ToAsciiLower(a.host)) <
         std::pair(ToAsciiLower(b.scheme), ToAsciiLower(b.host));
}

UrlParts TZCrackURL(PDDoc doc, std::string& url) {
  const char* start = url.c_str();
  while (miIsspace(*start)) ++start;
  UrlParts parts = Crack(start);

  if (parts.kind == UrlKind::kRelative) {
    if (IsBareHostName(parts)) {
      // The new text is complete before the assignment replaces the buffer that `start` points
      // into. The views in `parts` are stale afterwards, hence the second crack.
      url = std::string("http://") + start;
    } else if (doc) {
      url = ComputeAbsoluteURL(doc, start);
    } else {
      return parts;
    }
    return Crack(url.c_str());
  }
  if (parts.kind != UrlKind::kOther) return parts;

  // C:/docs/a.pdf#page=2 has the scheme C, so it becomes a file with the path C:/docs/a.pdf,
  // letter included.
  const bool isDriveLetter = parts.scheme.size() == 1 && IsAsciiLetter(parts.scheme.front());
  if (isDriveLetter) {
    parts.kind = UrlKind::kFile;
    parts.path = std::string_view(start).substr(0, std::string_view(start).find_first_of("?#"));
  }
  const bool isFeed = EqualsIgnoringCase(parts.scheme, "feed") && !parts.path.empty();
  return isFeed ? UnwrapFeed(parts) : parts;
}

// Takes copies because TZCrackURL may rewrite them, and the compared parts point into those
// copies. URLs that stay relative match only as identical text.
bool IsSameOrigin(std::string a, std::string b) {
  if (a == b) return true;
  const UrlParts first = TZCrackURL(nullptr, a);
  const UrlParts second = TZCrackURL(nullptr, b);
  if (first.kind != second.kind) return false;
  switch (first.kind) {
    case UrlKind::kFile:
      return first.path == second.path;
    case UrlKind::kHttp:
    case UrlKind::kHttps:
    case UrlKind::kFtp:
      return first.host == second.host;
    default:
      return false;
  }
}

// The initial count of 1 stands for this object, which gives up its share in ReleaseSTokenProc or
// ShareSTokenRecord.
STokenSets& EnsureSToken(TZObject docObject) {
  if (auto* known = GetPrivate<STokenSets*>(docObject, kSTokenKey)) return *known;
  auto token = std::make_unique<STokenSets>();
  TZObjectSetPrivateData(docObject, kSTokenKey, token.get());
  return *token.release();
}

// Overwrites the pointer without releasing anything, so the object must not have a record yet.
void ShareRunningSToken(TZObject docObject) {
  const TZObject running = TZDocObjFromPDDoc(CallingDocument());
  if (!running) return;
  STokenSets& token = EnsureSToken(running);
  TZObjectSetPrivateData(docObject, kSTokenKey, &token);
  ++token.references;
}

void ShareSTokenRecord(TZObject mine, TZObject listed) {
  if (!mine || mine == listed) return;
  auto* ours = GetPrivate<STokenSets*>(mine, kSTokenKey);
  auto* theirs = GetPrivate<STokenSets*>(listed, kSTokenKey);
  if (ours == theirs) return;
  const auto share = [](TZObject object, STokenSets* token) {
    TZObjectSetPrivateData(object, kSTokenKey, token);
    ++token->references;
  };
  if (!ours) return share(mine, theirs);
  if (!theirs) return share(listed, ours);
  // With ours {a} and theirs {a, b}, b is new, so ours becomes {a, b} and loses its approvals.
  // Those of theirs are not carried over.
  for (const SchemeAndHost& origin : theirs->sources) {
    if (ours->sources.contains(origin)) continue;
    ours->approved.clear();
    ours->sources.insert(origin);
  }
  // The listed object moves to our record before its share of the other is dropped. Objects that
  // still share the other keep it alive.
  share(listed, ours);
  if (--theirs->references == 0) delete theirs;
}

QSBool ReleaseSTokenProc(TZObject docObject, const char*, TZObject, TZVal) {
  auto* token = GetPrivate<STokenSets*>(docObject, kSTokenKey);
  if (!token) return true;
  TZObjectSetPrivateData(docObject, kSTokenKey, nullptr);
  if (--token->references == 0) delete token;
  return true;
}

const OriginSet& DocSources(PDDoc doc) {
  LoadGlobalSettings(doc);
  return EnsureSToken(TZDocObjFromPDDoc(doc)).sources;
}

void RecordDocSource(PDDoc doc, const SchemeAndHost& origin) {
  // Remembered sources go in first, so that one of them does not count as new below.
  LoadGlobalSettings(doc);
  const TZObject object = TZDocObjFromPDDoc(doc);
  if (!object) return;
  STokenSets& token = EnsureSToken(object);
  if (token.sources.insert(origin).second && !token.approved.contains(origin)) {
    token.approved.clear();
  }
}
