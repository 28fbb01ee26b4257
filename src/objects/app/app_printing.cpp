// The members of `app` that list what a script may choose for printing.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory.h"
#include "objects/app/app_members.h"
#include "plugin/security/data_access.h"
#include "runtime/script.h"
#include "tezra/host/platform_inner.h"
#include "tezra/host/shell.h"

namespace {

constexpr char kPrinterNamesUrl[] = "javascript://app.printerNames";

// The printers tell of the user's surroundings, so for the calling document they count as data
// taken in, which it may then send only where the user agrees.
void RequirePrinterNamesAccess() {
  const PDDoc doc = CallingDocument();
  const CQSText url = CQSText::FromUtf8(kPrinterNamesUrl);
  if (!TZDocDataAccessAttempt(doc, TZDataAccessType::kIn, url.get(), /*ask=*/false,
                              /*privilegedPass=*/true)) {
    throw ScriptError::NotAllowed();
  }
}

std::optional<std::vector<std::string>> OrNoneWhenEmpty(std::vector<std::string> names) {
  return names.empty() ? std::nullopt : std::optional(std::move(names));
}

std::optional<std::vector<std::string>> QTZAppGetPrinters(Call&) {
  RequirePrinterNamesAccess();
  const char(*slots)[kPrinterSlotSize] = nullptr;
  const int32_t count = HostPlatformInner_GetPrinterNames(&slots);
  std::vector<std::string> names;
  for (int32_t index = 0; index < count; ++index) {
    names.emplace_back(slots[index], strnlen(slots[index], kPrinterSlotSize));
  }
  return OrNoneWhenEmpty(std::move(names));
}

std::optional<std::vector<std::string>> QTZAppGetPrinterColorProfiles(Call&) {
  size_t size = 0;
  int32_t count = 0;
  if (!HostShell_GetPrintColorProfiles(nullptr, &size, &count)) count = 0;
  const HostBlock<char*> block(static_cast<char**>(HostUtility_Allocate(size)));
  if (!block || !HostShell_GetPrintColorProfiles(block.get(), &size, &count)) count = 0;
  std::vector<std::string> names;
  for (int32_t index = 0; index < count; ++index) names.emplace_back(block.get()[index]);
  return OrNoneWhenEmpty(std::move(names));
}

constexpr Member kMembers[] = {
    AppGetter<QTZAppGetPrinters>("printerNames"),
    AppGetter<QTZAppGetPrinterColorProfiles>("printColorProfiles"),
};

}  // namespace

constinit const MemberList kAppPrintingMembers = kMembers;
