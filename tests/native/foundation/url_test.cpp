// The syntax of URLs and their percent escapes.
#include "foundation/url.h"

#include <gtest/gtest.h>

#include "foundation/mail_address.h"
#include "foundation/percent_encoding.h"
#include "foundation/text.h"

namespace {

using enum ConvertURLErrorCode;

// Runs tables of URLs through cracking, combining, comparing, escaping and reduction to mail
// fields, and compares the results as text. Cracked flattens the parsed parts into one
// comma-separated line, in which an empty part still shows as an empty place, so "mailto:x" reads
// "0,0,mailto,,,,x,,". The other tests call the functions directly, several with a caller's buffer
// whose size is passed in and out.
std::string Cracked(const char* url) {
  UrlParts p;
  if (CrackUrl(url, &p) != UrlError::kNone) return "malformed";
  std::string text = std::to_string(static_cast<int>(p.kind)) + ',' + std::to_string(p.port);
  for (auto part : {p.scheme, p.user, p.password, p.host, p.path, p.query, p.fragment}) {
    text.append(",").append(part);
  }
  return text;
}

TEST(Url, Cracking) {
  // The host ends at the first "?", so the "@" in the second case belongs to the query and names
  // no user. Without a port in the URL, http gets 80; a port that is not a number comes out as 0,
  // and one that is too large makes the URL malformed.
  const std::pair<const char*, const char*> cases[] = {
      {"HTTP://me:pw@Host:8080/a/b?x=1#f", "1,8080,HTTP,me,pw,Host,/a/b,?x=1,#f"},
      {"http://evil.test?@good.test/", "1,80,http,,,evil.test,,?@good.test/,"},
      {"https://[::1]:x/", "2,0,https,,,[::1],/,,"},
      {"http:/a/b", "5,0,,,,,/a/b,,"},
      {"mailto:x", "0,0,mailto,,,,x,,"},
      {"file://LocalHost/a", "4,0,file,,,,/a,,"},
      {"file://other/a", "4,0,file,,,,//other/a,,"},
      {"file://C|/a", "4,0,file,,,,/C|/a,,"},
      {"file://", "malformed"},
      {"http:///x", "malformed"},
      {"http://h:99999999999/", "malformed"},
  };
  for (const auto& [url, parts] : cases) EXPECT_EQ(Cracked(url), parts) << url;
}

TEST(Url, CombiningAndCanonicalizing) {
  // Surplus ".." steps stop at the root, "..y" is an ordinary name, and an empty reference gives
  // back the base with its query and fragment.
  const std::pair<const char*, const char*> cases[] = {
      {"../d", "http://h/a/d"},    {"../../../x/./..y/.", "http://h/x/..y/"},
      {"//g/x", "http://g/x"},     {"#g", "http://h/a/b/c?q#g"},
      {"/r?s", "http://h/r?s"},    {"", "http://h/a/b/c?q#f"},
      {"FTP://G:2", "ftp://g:2/"}, {"file://C:\\a", "file:///C|/a"},
  };
  char buffer[64];
  size_t size;
  for (const auto& [relative, url] : cases) {
    // The call can change size, so each pass sets it to the full buffer again.
    size = sizeof buffer;
    ASSERT_TRUE(CombineUrl("http://h/a/b/c?q#f", relative, buffer, &size, nullptr)) << relative;
    EXPECT_STREQ(buffer, url);
  }

  UrlError error;
  size = 12;
  EXPECT_FALSE(CanonicalizeUrl("HTTP://Host:80", buffer, &size, &error));
  EXPECT_EQ(error, UrlError::kTooSmall);
  EXPECT_TRUE(CanonicalizeUrl("HTTP://Host:80", buffer, &size, &error));
  EXPECT_STREQ(buffer, "http://host/");
}

TEST(Url, Comparing) {
  using enum UrlRelation;
  // The relation tells where the folder of the first URL, /a/, lies: above /a/b/, below the root's
  // own files, unrelated to /ab/, since folder names are compared whole.
  const std::pair<const char*, UrlRelation> cases[] = {
      {"http://H/a/b/../%aB", kSame}, {"http://h/a/b/y", kAbove},    {"http://h/y", kBelow},
      {"http://h/a/y", kSameFolder},  {"http://h/ab/y", kUnrelated}, {"http://g/a/%AB", kUnrelated},
      {"http:///", kError},
  };
  const uint32_t flags = kUrlCompareHost | kUrlComparePath | kUrlIgnoreEscapeCase;
  for (const auto& [url, relation] : cases) {
    EXPECT_EQ(CompareUrl("http://h/a/%AB", url, flags, nullptr), relation) << url;
  }
}

TEST(Url, Escapes) {
  // The valid escape %41 is kept, while a "%" without two hex digits after it becomes %25.
  EXPECT_EQ(PercentEncoded("a %41%z|~#/", EscapeSet::kUrl), "a%20%41%25z|%7E%23/");
  EXPECT_EQ(PercentEncoded("|#/+", EscapeSet::kRfc1738), "%7C%23%2F+");
  EXPECT_STREQ(PercentEncodeURLCopy("<a b>", true).get(), "<a%20b>");
  EXPECT_STREQ(PercentDecodeURLNewCopy("%41%e9%4", true, false).get(), "%41\xE9%4");
  EXPECT_EQ(PercentDecodeURLCopy("%4", false, true), nullptr);
  EXPECT_EQ(UnitsToUrl(u"\U0001F600#"), "%F0%9F%98%80#");

  char out[] = "....";
  size_t size = 9;
  EXPECT_EQ(ConvertUCS2ToURL(u"a b", nullptr, &size), kTooSmall);
  // Three characters of "a%20b" are written, even though that splits the escape; the dot after
  // them stays, and size becomes the full length, 5.
  size = 3;
  EXPECT_EQ(ConvertUCS2ToURL(u"a b", out, &size), kTooSmall);
  EXPECT_EQ(size, 5u);
  EXPECT_STREQ(out, "a%2.");
}

TEST(Url, IsDecodedOnlyIntoUtf8BeyondAscii) {
  // Escapes are decoded all together or not at all: "%41" alone stays, but becomes "A" beside a
  // valid sequence beyond ASCII. An overlong form or a %00 leaves the whole URL as it was.
  const std::pair<const char*, std::u16string_view> cases[] = {
      {"caf%C3%A9%41", u"caféA"},
      {"a%41", u"a%41"},
      {"%F0%9F%98%80", u"\U0001F600"},
      {"%ED%A0%BD%ED%B8%80", u"\U0001F600"},
      {"%C0%AF", u"%C0%AF"},
      {"%C3%A9%00x", u"%C3%A9%00x"},
      {"\xE9%", u"é%"},
  };
  for (const auto& [url, units] : cases) EXPECT_TRUE(QSTextFromURL(url).Units() == units) << url;

  EXPECT_STREQ(QSTextGetURLCopy(CQSText(u"é ").get()).get(), "\xE9 ");
  EXPECT_STREQ(QSTextGetURLCopy(CQSText(u"中 ").get()).get(), "%E4%B8%AD%20");
  EXPECT_STREQ(ConvertURLToOSHostCopy("%E4%B8%AD", false).get(), "中");
  EXPECT_STREQ(ConvertOSHostToURLCopy("中").get(), "%E4%B8%AD");
  EXPECT_EQ(ConvertOSHostToURLCopy("\xFF"), nullptr);
}

TEST(Url, MailAddressesKeepOnlyTheFieldsOfAMailForm) {
  // Field names are matched as written, so "%61ttach" is dropped, and a value ends at its first
  // line break, raw or escaped. URLs of other schemes pass unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"mailto:a@b.test?subject=Hi&body=x%0D%0Ay", "mailto:a@b.test?subject=Hi&body=x%0D%0Ay"},
      {"MAILTO:a@b.test?attach=/home/u/secret&attachment=file:///etc/passwd&CC=c@d.test",
       "MAILTO:a@b.test?CC=c@d.test"},
      {"mailto:a@b.test?%61ttach=/x&bcc=spy@e.test&to=t@b.test", "mailto:a@b.test?to=t@b.test"},
      {"mailto:a@b.test?subject=x%0d%0aBcc:spy@e.test", "mailto:a@b.test?subject=x"},
      {"mailto:a@b.test?subject=x\r\nBcc: spy", "mailto:a@b.test?subject=x"},
      {"mailto:a@b.test%0ABcc:spy@e.test?body=b", "mailto:a@b.test?body=b"},
      {"mailto:a@b.test?subject=50%&x", "mailto:a@b.test?subject=50%"},
      {"mailto:a@b.test#?attach=/x", "mailto:a@b.test"},
      {"mailto:", "mailto:"},
      {"http://a.test/?attach=/x&subject=%0d%0a", "http://a.test/?attach=/x&subject=%0d%0a"},
      {"ftp://a.test/mailto:x?attach=y", "ftp://a.test/mailto:x?attach=y"},
      {"mail", "mail"},
  };
  for (const auto& [url, reduced] : cases) EXPECT_EQ(MailFormAddress(url), reduced) << url;
}

}  // namespace
