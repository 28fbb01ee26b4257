// What a loop costs at the top level of the user's code in a document, against the same loop in a
// function. At the top level every name is looked up through the document's scope on the code's
// chain, where the engine keeps no cache; in the function the names are local. The loop in a
// `with` block on a plain object shows what such a look-up costs the engine alone.
#include <benchmark/benchmark.h>

#include "document.h"

namespace {

constexpr char kLoop[] = "for (var p = 0, n = 0; p < 1000000; p++) n += p; ";

void Time(benchmark::State& state, const std::string& script) {
  const Document document{PdfBuilder(1)};
  for (auto _ : state) {
    if (!document.Run(state, script)) break;
  }
}

BENCHMARK_CAPTURE(Time, , "(function () { " + std::string(kLoop) + "return n; })()")
    ->Name("user code loop/reference");
BENCHMARK_CAPTURE(Time, , std::string(kLoop) + "n")->Name("user code loop/at the top level");
BENCHMARK_CAPTURE(Time, ,
                  "(function () { var o = {p: 0, n: 0}; with (o) { "
                  "for (p = 0; p < 1000000; p++) n += p; } return o.n; })()")
    ->Name("user code loop/in a with block");

}  // namespace
