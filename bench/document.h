// A document opened in the host as a viewer opens it, for benchmarks of what scripts do with it.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/types.h"

// With a window, so that attachments can be exported, and its scripts loaded. Closed with every
// other window and document at the end.
class Document {
 public:
  explicit Document(const PdfBuilder& pdf);
  explicit Document(const std::filesystem::path& file);
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  ~Document();

  // Runs the script as console input; a failure ends the benchmark with its error, and answers
  // false.
  bool Run(benchmark::State& state, const std::u16string& script) const;
  bool Run(benchmark::State& state, const std::string& script) const;

  std::string Path(const char* name) const { return folder_ / name; }

 private:
  void Open(const std::filesystem::path& file);

  TempFolder folder_;
  PDDoc doc_ = nullptr;
};
