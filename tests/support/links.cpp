// Resolves the links of a file with qpdf's reading of it.
#include "support/links.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/files.h"
#include "support/process.h"

std::vector<std::string> LinksOf(const std::string& path) {
  // The path and the filter arrive as $0 and $1, so the shell does not parse their characters.
  // Without pipefail the status would be jq's alone and a failure of qpdf could pass unseen.
  const ProcessResult read =
      RunProgram({"bash", "-c", "set -o pipefail; qpdf --json \"$0\" | jq -r -f \"$1\"", path,
                  SourceDir() / "tests/support/links.jq"});
  EXPECT_EQ(read.status, 0) << read.err;
  std::vector<std::string> links;
  std::istringstream lines(read.out);
  for (std::string line; std::getline(lines, line);) links.push_back(line);
  return links;
}

std::vector<std::string> LinksAmong(const std::vector<std::string>& links, int first, int last) {
  std::vector<std::string> among;
  for (const std::string& link : links) {
    int page = 0, target = 0;
    // "3 -> none" yields one number, not two, and is skipped.
    if (std::sscanf(link.c_str(), "%d -> %d", &page, &target) != 2) continue;
    if (page >= first && page <= last && target >= first && target <= last) {
      // For pages 3 to 5, "3 -> 5" becomes "1 -> 3".
      among.push_back(std::to_string(page - first + 1) + " -> " +
                      std::to_string(target - first + 1));
    }
  }
  return among;
}
