// Running other programs from a test.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct ProcessResult {
  int status;  // The exit status, or 128 plus the signal that ended the program.
  std::string out;
  std::string err;
};

// Runs a program, found on PATH, with nothing on its standard input.
ProcessResult RunProgram(const std::vector<std::string>& command);
// The same, but sends it SIGKILL after that delay if it is still running.
ProcessResult RunProgramKilledAfter(const std::vector<std::string>& command,
                                    std::chrono::milliseconds delay);
