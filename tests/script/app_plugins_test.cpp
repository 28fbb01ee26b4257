// What scripts learn of the viewer's plug-ins and capabilities.
#include "support/script_test.h"

namespace {

using PlugIns = ScriptTest;
using Capabilities = ScriptTest;

TEST_F(PlugIns, DescribeEachLoadedPlugIn) {
  // Index 1 is just past the single plug-in. The low 16 bits of -65536 are all zero, so an index
  // cut to 16 bits would become the valid 0.
  ExpectInDocument({
      {"[app.numPlugIns, app.plugIns.length, app.getNthPlugInName(0)]", "1,1,Tezra"},
      {"var p = app.plugIns[0]; [p.name, p.loaded, p.certified, p.version, String(p)]",
       "Tezra,true,false,8,[object PlugIn=\"Tezra\"]"},
      {"p.path.endsWith('/libTezra.so')", "true"},
      {"app.getNthPlugInName(1)", Throws("InvalidArgsError")},
      {"app.getNthPlugInName(-65536)", Throws("InvalidArgsError")},
  });
}

TEST_F(Capabilities, StayInPlaceInEveryContext) {
  // The writes and deletions fail without throwing. The assignment to `c.viewer` yields 2 whatever
  // happens, so the proof is the type and the empty key list after it.
  const std::vector<Row> rows = {
      {"var c = app.capabilities; app.capabilities = 1;"
       "[delete app.capabilities, c.viewer = 2, delete c.viewer, c === app.capabilities,"
       " typeof c.viewer, Object.keys(c.viewer).length]",
       "false,2,false,true,object,0"}};
  Expect(rows);
  ExpectInDocument(rows);
}

}  // namespace
