// Things of a document that scripts make one at a time, ten times as many against once: Info
// entries, an outline a level deeper each time, and attachments, with each row's peak memory in
// its label. They should grow no faster than their number.
#include "programs.h"

namespace {

constexpr int kRuns = 5;

void Script(benchmark::State& state, const char* script) {
  TimeWithPeak(state, Host(SourceDir() / "examples/sample.pdf", script, ""));
}

TIMED_ROW(Script, "info entries/reference",
          "for (var i = 0; i < 200; i++) this.info['K' + i] = 'v' + i; undefined");
TIMED_ROW(Script, "info entries/ten times as many",
          "for (var i = 0; i < 2000; i++) this.info['K' + i] = 'v' + i; undefined");

TIMED_ROW(Script, "deep outline/reference",
          "var b = bookmarkRoot; for (var i = 0; i < 500; i++) { b.createChild('d' + i); "
          "b = b.children[0]; } undefined");
TIMED_ROW(Script, "deep outline/ten times as deep",
          "var b = bookmarkRoot; for (var i = 0; i < 5000; i++) { b.createChild('d' + i); "
          "b = b.children[0]; } undefined");

TIMED_ROW(Script, "many attachments/reference",
          "for (var i = 0; i < 10000; i++) createDataObject('f' + i + '.txt', 'data ' + i); "
          "undefined");
TIMED_ROW(Script, "many attachments/ten times as many",
          "for (var i = 0; i < 100000; i++) createDataObject('f' + i + '.txt', 'data ' + i); "
          "undefined");

}  // namespace
