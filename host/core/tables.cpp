// Finds function tables by name and version.
#include "core/tables.h"

#include <list>
#include <map>
#include <vector>

#include "core/atom.h"
#include "core/error.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/kernel.h"
#include "tezra/host/utility.h"

struct _t_HFTServer {
  struct Table {
    std::vector<void*> selectors;
    uint32_t version;
  };

  HFTServerProc serve;
  std::list<Table> tables;
};

namespace host {
namespace {

struct OwnTable {
  HFT table;
  uint32_t version;
  TableAccess access;
};

std::map<QSAtom, OwnTable> s_ownTables;
std::map<QSAtom, _t_HFTServer> s_servers;
std::string s_lastMissing;

HFT FindTable(QSAtom name, uint32_t version, TableAccess access) {
  HFT table = nullptr;
  if (const auto own = s_ownTables.find(name); own != s_ownTables.end()) {
    if (version <= own->second.version && access >= own->second.access) table = own->second.table;
  } else if (const auto server = s_servers.find(name); server != s_servers.end()) {
    table = server->second.serve(&server->second, version);
  }
  if (!table) s_lastMissing = TextOf(name);
  return table;
}

}  // namespace

void OfferTable(std::string_view name, uint32_t version, HFT table, TableAccess access) {
  s_ownTables[AtomOf(name)] = {table, version, access};
}

void WithdrawTable(std::string_view name) { s_ownTables.erase(AtomOf(name)); }

void WithdrawPluginTables() { s_servers.clear(); }

const std::string& LastMissingTable() { return s_lastMissing; }

HFT HostKernel_GetTable(QSAtom name, uint32_t version) {
  return FindTable(name, version, TableAccess::kPublic);
}

HFT HostAuxiliary_GetTable(QSAtom name, uint32_t version) {
  return FindTable(name, version, TableAccess::kAuxiliaryOnly);
}

HFTServer HostUtility_RegisterTableServer(const char* name, HFTServerProc serve) {
  Require(name && serve);
  const QSAtom atom = AtomOf(name);
  if (s_ownTables.contains(atom) || s_servers.contains(atom)) return nullptr;
  return &(s_servers[atom] = {.serve = serve});
}

void* HostUtility_NewTable(HFTServer server, const HFTDescriptor* descriptor) {
  Require(Deref(descriptor).selectorCount > 0);
  auto& tables = Deref(server).tables;
  tables.push_back({std::vector<void*>(descriptor->selectorCount), descriptor->version});
  return tables.back().selectors.data();
}

uint32_t HostUtility_GetTableVersion(HFT table) {
  for (const auto& [name, own] : s_ownTables) {
    if (own.table == table) return own.version;
  }
  for (const auto& [name, server] : s_servers) {
    for (const auto& served : server.tables) {
      if (served.selectors.data() == table) return served.version;
    }
  }
  return kUnknownTableVersion;
}

bool HostUtility_IsTableValid(HFT table) {
  return HostUtility_GetTableVersion(table) != kUnknownTableVersion;
}

}  // namespace host
