// Origins, and the records of them that documents keep and share.
#include "plugin/security/origins.h"

#include <gtest/gtest.h>

#include "runtime/context.h"
#include "runtime/script.h"
#include "runtime/upcalls.h"
#include "tezra/host/document.h"

namespace {

TEST(Origins, SchemeAndHostAreComparedApartAndWithoutCase) {
  // Joined, the first two entries would both read "httpsa.test", so only a field by field
  // comparison keeps them apart. The third equals the second but for case, which leaves two.
  const OriginSet origins = {{"http", "sa.test"}, {"https", "a.test"}, {"HTTPS", "A.test", "url"}};
  EXPECT_EQ(origins.size(), 2u);
}

TEST(Origins, UrlsAreCrackedLeniently) {
  const struct {
    std::string url;
    UrlKind kind;
    std::string scheme, host, path;
  } cases[] = {
      {" \thttps://a.test/b", UrlKind::kHttps, "https", "a.test", "/b"},
      {"www.a.test", UrlKind::kHttp, "http", "www.a.test", ""},
      {"a.test", UrlKind::kRelative, "", "", "a.test"},
      {"c:/a.pdf", UrlKind::kFile, "c", "", "c:/a.pdf"},
      {"FEED:http://a.test/b", UrlKind::kHttp, "FEED", "a.test", "/b"},
      {"feed:nothing", UrlKind::kOther, "feed", "", "nothing"},
  };
  for (auto expected : cases) {
    const UrlParts parts = TZCrackURL(nullptr, expected.url);
    EXPECT_EQ(std::tie(parts.kind, parts.scheme, parts.host, parts.path),
              std::tie(expected.kind, expected.scheme, expected.host, expected.path))
        << expected.url;
  }
}

TEST(Origins, FilesGoByPathAndServersByName) {
  // The user name and the port 81 play no part: both URLs are http on a.test, whatever file they
  // name.
  EXPECT_TRUE(IsSameOrigin("http://a.test/one.pdf", "http://ann@a.test:81/two.pdf"));
  EXPECT_TRUE(IsSameOrigin("file:///a.pdf", "file://localhost/a.pdf"));
  EXPECT_FALSE(IsSameOrigin("http://a.test/", "https://a.test/"));
  EXPECT_FALSE(IsSameOrigin("http://a.test/", "http://b.test/"));
  EXPECT_FALSE(IsSameOrigin("file:///a.pdf", "file:///b.pdf"));
  EXPECT_FALSE(IsSameOrigin("file:///a.pdf", ""));
}

TEST(Origins, DocumentMadeByAScriptSharesItsSources) {
  const PDDoc maker = HostDocument_NewDocument();
  const PDDoc made = HostDocument_NewDocument();
  // Pushing the maker as "this" while the token is created is what ties the new document to it, so
  // the pop must come after EnsureSToken.
  TZExecPushThis(TZDocObjFromPDDoc(maker));
  STokenSets& token = EnsureSToken(TZDocObjFromPDDoc(made));
  TZExecPopThis();

  // Recording a source that is already approved leaves the approvals alone, while b.test, which is
  // not among them, clears them. Recording on the maker changes the other document's token because
  // the two share one record.
  token.approved = {{"http", "a.test"}};
  RecordDocSource(maker, {"http", "a.test"});
  EXPECT_EQ(token.approved.size(), 1u);
  RecordDocSource(maker, {"http", "b.test"});
  EXPECT_TRUE(token.approved.empty());

  // The shared record must outlive the maker, so the maker is released and collected before both
  // sources are read back.
  HostDocument_ReleaseDocument(maker);
  TZDoGC(TZGetPrivateContext());
  EXPECT_EQ(DocSources(made).size(), 2u);
  EXPECT_TRUE(DocSources(HostDocument_NewDocument()).empty());
}

}  // namespace
