// The command line of tezra-host.
#pragma once

#include <chrono>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "cli/steps.h"

namespace host {

// The paths are absolute.
struct Options {
  std::vector<std::filesystem::path> files;
  std::vector<Step> steps;
  bool batch = false;            // Then the files are opened by the batches, one at a time.
  std::filesystem::path output;  // Empty for none.
  std::filesystem::path home;    // Empty for the default.
  std::chrono::duration<double> wait{};
  std::vector<std::string> answers;
  std::vector<std::string> namedAnswers;  // As QUESTION=ANSWER.
  std::vector<std::string> passwords;
  std::vector<std::string> preferences;
  bool gui = false;
  bool help = false;
  bool version = false;
};

// Raises one line for bad usage. The arguments do not include the program's name.
Options ParseOptions(std::span<const char* const> arguments);

std::string HelpText();

}  // namespace host
