// Running other programs from a test.
#include "support/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <stdexcept>
#include <thread>

#include "support/files.h"

namespace {

ProcessResult Run(const std::vector<std::string>& command,
                  std::optional<std::chrono::milliseconds> killAfter) {
  // Output goes to files rather than pipes, so a child that writes much cannot block on a full
  // pipe while the test waits. The folder lives until both files have been read.
  const TempFolder folder;
  const std::string out = folder / "out";
  const std::string err = folder / "err";

  posix_spawn_file_actions_t streams;
  posix_spawn_file_actions_init(&streams);
  posix_spawn_file_actions_addopen(&streams, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&streams, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&streams, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT, 0600);

  std::vector<char*> arguments;
  for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);

  pid_t child = 0;
  // The spawn call returns its error number directly. The arguments point into `command`, which
  // outlives the call.
  const int error =
      posix_spawnp(&child, arguments[0], &streams, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&streams);
  if (error != 0) throw std::runtime_error("cannot run " + command[0]);

  if (killAfter) {
    // The full delay passes even if the child ends sooner. Until waitpid collects it, its process
    // number cannot be reused, so the signal reaches no other process and the child's own status
    // is kept.
    std::this_thread::sleep_for(*killAfter);
    kill(child, SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by SIGKILL, signal 9, reports 137.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadFile(out),
          ReadFile(err)};
}

}  // namespace

ProcessResult RunProgram(const std::vector<std::string>& command) {
  return Run(command, std::nullopt);
}

ProcessResult RunProgramKilledAfter(const std::vector<std::string>& command,
                                    std::chrono::milliseconds delay) {
  return Run(command, delay);
}
