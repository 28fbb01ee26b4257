// The platform layer: bytes and numbers, the hidden window and the network probes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include "foundation/memory.h"
#include "foundation/unix/locale.h"
#include "foundation/unix/network.h"
#include "foundation/unix/windows.h"
#include "native/own_process.h"

namespace {

// Checks string and number helpers on a small stack buffer, the GTK window that mdInitUtils hands
// out, and TCP probes against a loopback socket opened by the test itself. The window test goes
// through RanInOwnProcess because it has to start with no display open.
TEST(Unix, BytesAndNumbers) {
  EXPECT_EQ(mdStricmp("abc", "ABZ"), -1);
  EXPECT_EQ(mdStricmp("abc", "ab"), 1);
  EXPECT_EQ(mdStricmp("ABC", "abc"), 0);

  char bytes[] = "abcde";
  mdSwab(bytes, bytes, 5);
  EXPECT_STREQ(bytes, "badce");
  // The scan skips the leading space and stops at the x. Of "15.000000" only five characters and
  // the terminator fit the six bytes.
  FloatToCString(bytes, sizeof bytes, "%f", mdAtof(" 1.5e1x"));
  EXPECT_STREQ(bytes, "15.00");

  EXPECT_STREQ(HostBlock<char>(unix_locale_from_utf8("\xFF!")).get(), "\xFF!");
}

TEST(Unix, HiddenWindowNeedsAnOpenDisplay) {
  if (RanInOwnProcess()) return;
  EXPECT_EQ(mdInitUtils(), nullptr);
  EXPECT_EQ(gdk_display_get_default(), nullptr);

  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  GtkWidget* window = mdInitUtils();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(mdInitUtils(), window);
  EXPECT_FALSE(gtk_widget_get_visible(window));
  EXPECT_NE(gtk_widget_get_xscreen(window), nullptr);
}

TEST(Unix, NetworkProbes) {
  char address[kDottedAddressSize];
  ASSERT_TRUE(mdNetworkResolveHostname("127.0.0.1", address, 30));
  EXPECT_STREQ(address, "127.0.0.1");

  const int server = socket(AF_INET, SOCK_STREAM, 0);
  const OnExit release([&] { close(server); });
  // The port stays zero, so bind picks a free one and getsockname reads it back.
  sockaddr_in local{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t size = sizeof local;
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&local), size), 0);
  getsockname(server, reinterpret_cast<sockaddr*>(&local), &size);
  const uint16_t port = ntohs(local.sin_port);

  // A bound socket refuses connections until listen is called, so the same port fails first and
  // then succeeds.
  EXPECT_FALSE(mdNetworkCanConnect(address, port, 30000));
  listen(server, 1);
  EXPECT_TRUE(mdNetworkCanConnect(address, port, 30000));
  EXPECT_FALSE(mdNetworkCanConnect("no address", port, 30000));
}

}  // namespace
