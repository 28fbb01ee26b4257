// `getURL`, which opens a web address for the document.
#include <algorithm>
#include <cctype>

#include "hostdata/pdf/document_url.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "tezra/host/application.h"
#include "tezra/host/hyperlinks.h"

namespace {

// Schemes that would run or reveal something, which only privileged scripts may open.
constexpr std::string_view kRestrictedSchemes[] = {"javascript:", "data:", "file:"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool HasScheme(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == url.npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
    return false;
  }
  return std::ranges::all_of(url.substr(0, colon), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

bool IsRestricted(std::string_view url) {
  const std::string lower = Lower(url.substr(url.find_first_not_of(" \t\r\n") == url.npos
                                                 ? url.size()
                                                 : url.find_first_not_of(" \t\r\n")));
  return std::ranges::any_of(kRestrictedSchemes,
                             [&](std::string_view scheme) { return lower.starts_with(scheme); });
}

void GetUrl(DocCall& call) {
  const QVDoc window = call.Window();
  if (!gHostHyperlinksHFT) throw ScriptError::NotSupportedHFT("HostHyperlinks");
  std::string url;
  bool append = true;
  call.Parse(Required("cURL", url), Optional("bAppend", append));
  const PDDoc doc = call.Document();
  // A relative URL takes the scheme of the base that the document sets for itself.
  const std::string base = CQSText::FromPdfText(QFPDDocGetBaseURI(doc)).Utf8();
  const bool restricted =
      IsRestricted(url) || (!HasScheme(url) && !base.empty() && IsRestricted(base));
  if (restricted && !call.IsPrivileged(kBatchOrConsole)) throw ScriptError::NotAllowed();
  if (url.empty()) return;
  if (!HostHyperlinks_OpenUrlInDoc(window, ComputeAbsoluteURL(doc, url).c_str())) {
    throw ScriptError::General();
  }
}

constexpr Member kMembers[] = {Method<GetUrl>("getURL")};

}  // namespace

constinit const MemberList kDocLinksMembers = kMembers;
