// Resolves web addresses. This viewer never opens a connection to one.
#include <glib.h>

#include "core/error.h"
#include "core/memory.h"
#include "tezra/host/network.h"
#include "tezra/owned.h"

namespace host {

char* HostNetwork_ResolveURL(const char* base, const char* url) {
  constexpr auto kKeepEscapes =
      static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_PARSE_RELAXED);
  const Owned<char*, g_free> absolute(
      g_uri_resolve_relative(&Deref(base), &Deref(url), kKeepEscapes, /*error=*/nullptr));
  return absolute ? CopyToBlock(absolute.get()) : nullptr;
}

}  // namespace host
