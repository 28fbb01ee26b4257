// The functions that other plug-ins find by name in the built library, called as they call them.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "support/files.h"
#include "tezra/owned.h"
#include "tezra/urls.h"

namespace {

class ExportedFunctions : public testing::Test {
 protected:
  // The type given is a function type, so the result is a pointer to call through. A missing name
  // fails the test but does not stop it, so a test has to assert its pointers before using them.
  template <class Function>
  Function* Find(const char* name) {
    void* found = dlsym(library_, name);
    EXPECT_NE(found, nullptr) << name << " is not exported";
    return reinterpret_cast<Function*>(found);
  }

 private:
  void* library_ = dlopen((BuildDir() / "lib/tezra/libTezra.so").c_str(), RTLD_LAZY);
};

// The parts of a URL are pointers with lengths and have no terminator of their own. A part that is
// absent has a null pointer, and its length is shown instead.
std::string Part(int32_t length, const char* pointer) {
  return pointer ? std::string(pointer, length) : "(none " + std::to_string(length) + ")";
}

TEST_F(ExportedFunctions, UrlsAreCrackedCombinedCanonicalizedAndCompared) {
  const auto crack = Find<decltype(miCrackUrl)>("miCrackUrl");
  const auto combine = Find<decltype(miCombineUrl)>("miCombineUrl");
  const auto canonicalize = Find<decltype(miCanonicalizeUrl)>("miCanonicalizeUrl");
  const auto compare = Find<decltype(miCompareUrl)>("miCompareUrl");
  ASSERT_TRUE(crack && combine && canonicalize && compare);

  const char* url = "http://me:pw@Host:8080/a/b?x=1#f";
  miUrlPartsRec p{};
  ASSERT_EQ(crack(url, &p), kUrlSuccess);
  EXPECT_EQ(p.kind, 1);
  EXPECT_EQ(p.port, 8080);
  // The parts point into the caller's text, which must therefore outlive the record.
  EXPECT_EQ(p.scheme, url);
  // The query and the fragment keep their "?" and "#", while the separators of the other parts are
  // left out.
  EXPECT_EQ(Part(p.schemeLength, p.scheme) + '|' + Part(p.userLength, p.user) + '|' +
                Part(p.passwordLength, p.password) + '|' + Part(p.hostLength, p.host) + '|' +
                Part(p.pathLength, p.path) + '|' + Part(p.queryLength, p.query) + '|' +
                Part(p.fragmentLength, p.fragment),
            "http|me|pw|Host|/a/b|?x=1|#f");
  // The record is used again, so the user found before must be cleared. Without a port in the
  // text, the scheme supplies 443.
  ASSERT_EQ(crack("https://h", &p), kUrlSuccess);
  EXPECT_EQ(Part(p.userLength, p.user) + ' ' + std::to_string(p.port), "(none 0) 443");
  EXPECT_EQ(crack("http://h:99999999999/", &p), kUrlMalformed);
  EXPECT_EQ(crack(nullptr, &p), kUrlNullArgument);

  char buffer[32];
  // The size is the buffer's capacity on the way in and the length of the text, without
  // terminator, on the way out.
  uint32_t size = sizeof buffer;
  int32_t error = 1;
  ASSERT_TRUE(combine("http://h/a/b/c", "../d", buffer, &size, &error));
  EXPECT_EQ(std::string(buffer) + ' ' + std::to_string(size) + ' ' + std::to_string(error),
            "http://h/a/d 12 0");
  size = 12;
  EXPECT_FALSE(canonicalize("HTTP://Host:80", buffer, &size, &error));
  EXPECT_EQ(std::to_string(size) + ' ' + std::to_string(error), "13 -3");
  // Scheme and host become lower case, the default port goes and the empty path becomes a slash.
  // The error pointer may be null.
  ASSERT_TRUE(canonicalize("HTTP://Host:80", buffer, &size, nullptr));
  EXPECT_STREQ(buffer, "http://host/");

  EXPECT_EQ(compare("http://h/a/x.html", "http://h/a/b/y.html", 0x20, &error), 3);
  EXPECT_EQ(compare("http://h/a/x.html", "http://h/a/y.html", 0x20, nullptr), 7);
  // A malformed URL gives a result of its own, with the reason in the error parameter.
  EXPECT_EQ(compare("http://h:x", "http:///", 0x20, &error), 0x80000);
  EXPECT_EQ(error, kUrlMalformed);
}

TEST_F(ExportedFunctions, NetworkProbesAnswerOneOrZero) {
  // As the callers declare them: each answers a 32-bit number.
  const auto resolve = Find<int32_t(const char*, char*, uint32_t)>("mdNetworkResolveHostname");
  const auto canConnect = Find<int32_t(const char*, uint16_t, uint32_t)>("mdNetworkCanConnect");
  ASSERT_TRUE(resolve && canConnect);

  char address[16];
  EXPECT_EQ(resolve("127.0.0.1", address, 30), 1);
  EXPECT_STREQ(address, "127.0.0.1");
  EXPECT_EQ(resolve(nullptr, address, 30), 0);

  const int server = socket(AF_INET, SOCK_STREAM, 0);
  // This closes the socket even when the assertion on bind leaves the test early.
  const OnExit release([&] { close(server); });
  // The port stays 0, so the system picks a free one, and getsockname below reads it back.
  sockaddr_in local{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t size = sizeof local;
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&local), size), 0);
  getsockname(server, reinterpret_cast<sockaddr*>(&local), &size);
  // A socket that is bound but does not listen refuses connections. Once it listens, the system
  // completes them from its backlog, so no accept is needed for the second probe.
  EXPECT_EQ(canConnect("127.0.0.1", ntohs(local.sin_port), 30000), 0);
  listen(server, 1);
  EXPECT_EQ(canConnect("127.0.0.1", ntohs(local.sin_port), 30000), 1);
}

}  // namespace
