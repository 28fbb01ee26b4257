// What a deep copy of PDF objects costs as the graph grows. Ten times the objects should take at
// most twelve times as long. The reference is of the size of a page and its resources; the PDF
// library's own copy is shown beside it, since beyond some thousand objects the caches of the
// machine, not the copy, make each object dearer.
#include <benchmark/benchmark.h>

#include "foundation/atoms.h"
#include "hostdata/pdf/object_helpers.h"
#include "tezra/host/objects.h"
#include "tezra/owned.h"

namespace {

using OwnedCosDoc = Owned<CosDoc, HostObjects_CloseDocument>;

constexpr int kObjects = 200;
constexpr int kShared = 8;

// A chain of indirect dictionaries, each with direct parts, a string, a real and, as pages refer to
// their fonts, a reference to one of a few shared objects, so that the copy meets objects that it
// has copied before as well as new ones.
CosObj MakeGraph(CosDoc document, int count) {
  std::vector<CosObj> made;
  CosObj last{};
  for (int i = 0; i < count; ++i) {
    const CosObj node = HostObjects_NewDict(document, kIndirect);
    const CosObj parts = HostObjects_NewArray(document, kDirect);
    HostObjects_ArrayPut(parts, 0, HostObjects_NewReal(document, kDirect, i / 7.0));
    HostObjects_ArrayPut(parts, 1, HostObjects_NewString(document, kDirect, "part", 4));
    HostObjects_DictPut(node, A_K, parts);
    if (i >= kShared) HostObjects_DictPut(node, S_K, made[i % kShared]);
    if (last != CosObj()) HostObjects_DictPut(node, Next_K, last);
    made.push_back(node);
    last = node;
  }
  return last;
}

// Each copy goes into a document of its own, made and closed outside the time measured.
void Time(benchmark::State& state, CosObj (*copy)(CosObj, CosDoc), int count) {
  const OwnedCosDoc source(HostObjects_NewDocument());
  const CosObj graph = MakeGraph(source.get(), count);
  for (auto _ : state) {
    state.PauseTiming();
    OwnedCosDoc target(HostObjects_NewDocument());
    state.ResumeTiming();
    benchmark::DoNotOptimize(copy(graph, target.get()));
    state.PauseTiming();
    target.reset();
    state.ResumeTiming();
  }
}

CosObj OurCopy(CosObj object, CosDoc target) { return PICosObjCopy(target, object, false, false); }

BENCHMARK_CAPTURE(Time, , OurCopy, kObjects)->Name("deep copy/reference");
BENCHMARK_CAPTURE(Time, , OurCopy, 10 * kObjects)->Name("deep copy/ten times the objects");
// The PDF library's own copy, in the host, for how its memory scales on this machine.
BENCHMARK_CAPTURE(Time, , HostObjects_CopyObject, kObjects)->Name("library copy/reference");
BENCHMARK_CAPTURE(Time, , HostObjects_CopyObject, 10 * kObjects)
    ->Name("library copy/ten times the objects");

}  // namespace
