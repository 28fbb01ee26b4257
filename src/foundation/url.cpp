// The syntax of URLs.
#include "foundation/url.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <utility>

#include "foundation/ascii.h"

namespace {

constexpr size_t kNowhere = std::string_view::npos;

struct Scheme {
  std::string_view name;
  UrlKind kind;
  int32_t defaultPort;
};

constexpr Scheme kSchemes[] = {
    {"http", UrlKind::kHttp, 80}, {"https", UrlKind::kHttps, 443}, {"ftp", UrlKind::kFtp, 21},
    {"file", UrlKind::kFile, 0},  {"smb", UrlKind::kSmb, 0},
};

UrlKind KindOf(std::string_view name) {
  for (const Scheme& scheme : kSchemes) {
    if (EqualsIgnoringCase(scheme.name, name)) return scheme.kind;
  }
  return UrlKind::kOther;
}

int32_t DefaultPort(UrlKind kind) {
  for (const Scheme& scheme : kSchemes) {
    if (scheme.kind == kind) return scheme.defaultPort;
  }
  return 0;
}

bool HasOwnPort(const UrlParts& parts) {
  return DefaultPort(parts.kind) != 0 && parts.port != DefaultPort(parts.kind);
}

bool HasAuthority(const UrlParts& parts) {
  return !parts.user.empty() || !parts.password.empty() || !parts.host.empty() || HasOwnPort(parts);
}

// Cuts the text at a position, which may be kNowhere, and answers what was cut off.
std::string_view TakeFrom(std::string_view& text, size_t position) {
  if (position == kNowhere) return {};
  const std::string_view tail = text.substr(position);
  text.remove_suffix(tail.size());
  return tail;
}

// The same without the separator at that position.
std::string_view TakeAfter(std::string_view& text, size_t position) {
  return position == kNowhere ? std::string_view() : TakeFrom(text, position).substr(1);
}

std::string_view SchemeOf(std::string_view url) {
  const auto end = std::ranges::find_if_not(url, [](char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '+' || c == '-' || c == '.';
  });
  return end != url.end() && *end == ':' ? std::string_view(url.begin(), end) : std::string_view();
}

// The path in what follows "file:".
std::string_view FilePath(std::string_view rest) {
  if (!rest.starts_with("//")) return rest;
  const bool fiveSlashes = rest.find_first_not_of('/') == 5;
  const size_t host = fiveSlashes ? 5 : 2;
  const size_t slash = rest.find('/', host);
  if (slash == kNowhere || slash == host) return rest.substr(host);
  if (rest[slash - 1] == '|') return rest.substr(1);
  if (EqualsIgnoringCase(rest.substr(host, slash - host), "localhost")) return rest.substr(slash);
  return fiveSlashes ? rest.substr(2) : rest;
}

bool CrackAuthority(std::string_view authority, UrlParts& parts) {
  parts.host = authority;
  if (const size_t at = authority.rfind('@'); at != kNowhere) {
    parts.user = authority;
    parts.host = TakeAfter(parts.user, at);
    parts.password = TakeAfter(parts.user, parts.user.find(':'));
  }

  // The colons of a bracketed IPv6 address start no port.
  const size_t addressEnd = parts.host.starts_with('[') ? parts.host.find(']') : 0;
  const std::string_view port = TakeAfter(parts.host, parts.host.find(':', addressEnd));
  parts.port = port.empty() ? DefaultPort(parts.kind) : 0;
  if (!port.empty() && IsAsciiDigit(port.front()) &&
      std::from_chars(port.data(), port.data() + port.size(), parts.port).ec != std::errc()) {
    return false;
  }
  return parts.kind == UrlKind::kOther || !parts.host.empty();
}

std::optional<UrlParts> Crack(std::string_view url) {
  UrlParts parts;
  parts.fragment = TakeFrom(url, url.find('#'));
  parts.query = TakeFrom(url, url.find('?'));
  parts.scheme = SchemeOf(url);
  parts.kind = parts.scheme.empty() ? UrlKind::kRelative : KindOf(parts.scheme);
  if (!parts.scheme.empty()) url.remove_prefix(parts.scheme.size() + 1);

  if (parts.kind == UrlKind::kFile) {
    parts.path = FilePath(url);
    if (parts.path.empty()) return std::nullopt;
  } else if (url.starts_with("//")) {
    url.remove_prefix(2);
    parts.path = TakeFrom(url, url.find('/'));
    if (!CrackAuthority(url, parts)) return std::nullopt;
  } else {
    parts.path = url;
    if (parts.kind != UrlKind::kOther) {
      parts.kind = UrlKind::kRelative;
      parts.scheme = {};
    }
  }
  return parts;
}

std::string Build(const UrlParts& parts) {
  std::string url;
  if (!parts.scheme.empty()) url = ToAsciiLower(parts.scheme) + ':';
  if (HasAuthority(parts)) {
    url.append("//").append(parts.user);
    if (!parts.password.empty()) url.append(":").append(parts.password);
    if (!parts.user.empty() || !parts.password.empty()) url += '@';
    url += ToAsciiLower(parts.host);
    if (HasOwnPort(parts)) url.append(":").append(std::to_string(parts.port));
    if (!parts.path.starts_with('/')) url += '/';
  } else if (parts.kind == UrlKind::kFile) {
    url += "//";
  }
  return url.append(parts.path).append(parts.query).append(parts.fragment);
}

// Respells the drive letter and the backslashes of a file URL.
std::string FixFileUrl(std::string url) {
  constexpr std::string_view kStart = "file://";
  constexpr size_t kDriveColon = kStart.size() + 1;
  if (EqualsIgnoringCase(url.substr(0, kStart.size()), kStart)) {
    if (url.size() > kDriveColon && url[kDriveColon] == ':') url[kDriveColon] = '|';
    std::ranges::replace(url, '\\', '/');
  }
  return url;
}

std::string NormalizePath(std::string_view path) {
  while (path.starts_with("./")) path.remove_prefix(2);
  std::string_view rest = TakeFrom(path, path.find('/'));
  std::string result(path);
  while (!rest.empty()) {
    std::string_view segment = rest;
    rest = TakeFrom(segment, segment.find('/', 1));
    if (segment == "/..") {
      const size_t slash = result.rfind('/');
      result.erase(slash == kNowhere ? 0 : slash);
    } else if (segment != "/.") {
      result += segment;
    } else if (rest.empty()) {
      result += '/';
    }
  }
  return result.starts_with("../") ? result.substr(3) : result;
}

std::string LowerEscapes(std::string path) {
  for (size_t i = 0; i + 2 < path.size(); ++i) {
    if (path[i] == '%' && IsHexDigit(path[i + 1]) && IsHexDigit(path[i + 2])) {
      path.replace(i + 1, 2, ToAsciiLower(path.substr(i + 1, 2)));
    }
  }
  return path;
}

std::optional<std::string> Combine(std::string_view baseUrl, std::string_view relativeUrl) {
  const auto base = Crack(baseUrl);
  const auto relative = Crack(relativeUrl);
  if (!base || !relative) return std::nullopt;
  const bool ofOtherScheme =
      relative->kind != UrlKind::kRelative && !EqualsIgnoringCase(relative->scheme, base->scheme);
  if (baseUrl.empty() || ofOtherScheme) return Build(*relative);
  if (relativeUrl.empty()) return Build(*base);

  if (HasAuthority(*relative)) {
    UrlParts result = *relative;
    result.kind = base->kind;
    result.scheme = base->scheme;
    if (result.port == 0) result.port = DefaultPort(result.kind);
    return Build(result);
  }

  UrlParts result = *base;
  result.fragment = relative->fragment;
  if (!relative->path.empty() || !relative->query.empty()) result.query = relative->query;
  std::string joined;
  if (relative->path.starts_with('/')) {
    result.path = relative->path;
  } else if (!relative->path.empty()) {
    const std::string folder(base->path.substr(0, base->path.rfind('/') + 1));
    result.path = joined = NormalizePath(folder + std::string(relative->path));
  }
  return Build(result);
}

std::optional<std::string> Canonicalize(std::string_view url) {
  auto parts = Crack(url);
  if (!parts) return std::nullopt;
  const std::string path = NormalizePath(parts->path);
  parts->path = path;
  return FixFileUrl(Build(*parts));
}

std::string_view FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == kNowhere ? path : path.substr(0, slash + 1);
}

std::string ComparablePath(std::string_view path, uint32_t flags) {
  const std::string normal = NormalizePath(path);
  if (flags & kUrlIgnorePathCase) return ToAsciiLower(normal);
  return flags & kUrlIgnoreEscapeCase ? LowerEscapes(normal) : normal;
}

UrlRelation RelatePaths(std::string_view a, std::string_view b) {
  if (a == b) return UrlRelation::kSame;
  const std::string_view folderA = FolderOf(a);
  const std::string_view folderB = FolderOf(b);
  if (folderA == folderB) return UrlRelation::kSameFolder;
  if (folderB.starts_with(folderA)) return UrlRelation::kAbove;
  return folderA.starts_with(folderB) ? UrlRelation::kBelow : UrlRelation::kUnrelated;
}

UrlRelation Relate(const UrlParts& a, const UrlParts& b, uint32_t flags) {
  const auto differ = [&](std::string_view UrlParts::*part, uint32_t chosen, uint32_t anyCase) {
    if (!(flags & chosen)) return false;
    return flags & anyCase ? !EqualsIgnoringCase(a.*part, b.*part) : a.*part != b.*part;
  };
  if (((flags & kUrlCompareKind) && a.kind != b.kind) ||
      ((flags & kUrlCompareHost) && !EqualsIgnoringCase(a.host, b.host)) ||
      ((flags & kUrlComparePort) && a.port != b.port) ||
      differ(&UrlParts::user, kUrlCompareUser, kUrlIgnoreUserCase) ||
      differ(&UrlParts::password, kUrlComparePassword, kUrlIgnorePasswordCase) ||
      differ(&UrlParts::query, kUrlCompareQuery, kUrlIgnoreQueryCase)) {
    return UrlRelation::kUnrelated;
  }
  if (!(flags & kUrlComparePath)) return UrlRelation::kSame;
  return RelatePaths(ComparablePath(a.path, flags), ComparablePath(b.path, flags));
}

bool Report(UrlError outcome, UrlError* error) {
  if (error) *error = outcome;
  return outcome == UrlError::kNone;
}

UrlError Deliver(const std::optional<std::string>& url, char* buffer, size_t& size) {
  if (!url) return UrlError::kMalformed;
  if (!buffer || url->size() >= size) {
    size = url->size() + 1;
    return UrlError::kTooSmall;
  }
  size = url->copy(buffer, url->size());
  buffer[size] = '\0';
  return UrlError::kNone;
}

}  // namespace

UrlError CrackUrl(const char* url, UrlParts* parts) {
  if (parts) *parts = {};
  if (!url || !parts) return UrlError::kNullArgument;
  const auto cracked = Crack(url);
  if (!cracked) return UrlError::kMalformed;
  *parts = *cracked;
  return UrlError::kNone;
}

bool CombineUrl(const char* base, const char* relative, char* buffer, size_t* size,
                UrlError* error) {
  if (!base || !relative || !size) return Report(UrlError::kNullArgument, error);
  return Report(Deliver(Combine(FixFileUrl(base), FixFileUrl(relative)), buffer, *size), error);
}

bool CanonicalizeUrl(const char* url, char* buffer, size_t* size, UrlError* error) {
  if (!url || !size) return Report(UrlError::kNullArgument, error);
  return Report(Deliver(Canonicalize(url), buffer, *size), error);
}

UrlRelation CompareUrl(const char* a, const char* b, uint32_t flags, UrlError* error) {
  if (!a || !b) {
    Report(UrlError::kNullArgument, error);
    return UrlRelation::kError;
  }
  const std::string urlA = FixFileUrl(a);
  const std::string urlB = FixFileUrl(b);
  const auto partsA = Crack(urlA);
  const auto partsB = Crack(urlB);
  const bool cracked = Report(partsA && partsB ? UrlError::kNone : UrlError::kMalformed, error);
  return cracked ? Relate(*partsA, *partsB, flags) : UrlRelation::kError;
}
