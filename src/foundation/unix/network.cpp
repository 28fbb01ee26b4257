// Resolves names and tries connections within a time limit.
#include "foundation/unix/network.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <unistd.h>

#include <future>
#include <optional>
#include <string>
#include <thread>

#include "tezra/numbers.h"
#include "tezra/owned.h"

namespace {

std::optional<in_addr> Resolve(const std::string& name) {
  const addrinfo wanted{.ai_family = AF_INET};
  addrinfo* found = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &wanted, &found) != 0) return std::nullopt;
  const Owned<addrinfo*, freeaddrinfo> owner(found);
  return reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
}

bool ResolvesHostname(const char* name, char address[kDottedAddressSize],
                      uint32_t timeoutInSeconds) try {
  if (!address) return false;
  address[0] = '\0';
  if (!name) return false;

  // The resolver cannot be interrupted safely, so a late one is left to finish in its own thread.
  std::packaged_task task(Resolve);
  auto result = task.get_future();
  std::thread resolver(std::move(task), std::string(name));
  if (timeoutInSeconds > 0 &&
      result.wait_for(std::chrono::seconds(timeoutInSeconds)) == std::future_status::timeout) {
    resolver.detach();
    return false;
  }
  resolver.join();
  const auto found = result.get();
  return found && inet_ntop(AF_INET, &*found, address, kDottedAddressSize);
} catch (const std::exception&) {
  return false;
}

bool CanConnect(const char* address, uint16_t port, uint32_t timeoutInMilliseconds) {
  sockaddr_in peer{.sin_family = AF_INET, .sin_port = htons(port)};
  if (!address || inet_pton(AF_INET, address, &peer.sin_addr) != 1) return false;
  const int connection = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (connection < 0) return false;
  const OnExit release([&] { close(connection); });

  if (connect(connection, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) return true;
  if (errno != EINPROGRESS) return false;
  pollfd writable{.fd = connection, .events = POLLOUT};
  if (poll(&writable, 1, Saturate(timeoutInMilliseconds)) != 1) return false;
  int error = 0;
  socklen_t size = sizeof error;
  return getsockopt(connection, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

}  // namespace

int32_t mdNetworkResolveHostname(const char* name, char address[kDottedAddressSize],
                                 uint32_t timeoutInSeconds) {
  return ResolvesHostname(name, address, timeoutInSeconds) ? 1 : 0;
}

int32_t mdNetworkCanConnect(const char* address, uint16_t port, uint32_t timeoutInMilliseconds) {
  return CanConnect(address, port, timeoutInMilliseconds) ? 1 : 0;
}
