// Fills the exported table from its list of selectors, and keeps our exceptions behind it.
#include "runtime/exported/table.h"

#include <new>

#include "foundation/extension.h"
#include "foundation/host_error.h"
#include "foundation/unix/platform.h"
#include "plugin/scripts/doc_flags.h"
#include "plugin/scripts/document_scripts.h"
#include "plugin/scripts/edit_all.h"
#include "plugin/scripts/evaluation.h"
#include "plugin/scripts/run_with_event.h"
#include "plugin/scripts/script_store.h"
#include "plugin/scripts/upcalls.h"
#include "plugin/security/data_access.h"
#include "plugin/security/document_trust.h"
#include "plugin/security/path_safety.h"
#include "runtime/arguments.h"
#include "runtime/class.h"
#include "runtime/clients.h"
#include "runtime/context.h"
#include "runtime/errors.h"
#include "runtime/event.h"
#include "runtime/object.h"
#include "runtime/script.h"
#include "runtime/stack.h"
#include "runtime/value.h"
#include "tezra/host/utility.h"
#include "tezra/tzhft.h"

namespace {

// Registers a table server with the host and answers requests with one table of function pointers,
// built on the first request and shared by later ones. Each implemented operation is wrapped in
// Guarded, which turns a C++ exception into a host error for the caller.
const TZHFTTable* gTZHFT = nullptr;

void TZNotImplemented(int32_t) { HostKernel_RaiseError(kErrorNotImplemented); }

// The host error that stands for the exception in flight.
QSErrorCode CodeOfCurrentException() {
  // Rethrows to sort the exception by type, so it may be called only inside a handler; with
  // nothing in flight `throw;` would terminate. A ScriptError matches none of the specific
  // handlers and becomes kErrorGeneral.
  try {
    throw;
  } catch (const _miExceptionInfo&) {
    return CaughtErrorCode();
  } catch (const CQS::InternalException& exception) {
    return exception.code;
  } catch (const std::bad_alloc&) {
    return kErrorNoMemory;
  } catch (...) {
    return kErrorGeneral;
  }
}

// A caller knows host errors only, so whatever ends an operation is raised in the caller's frame.
template <auto kOperation, class Result, class... Arguments>
Result Guarded(Arguments... arguments) {
  try {
    // Unwinding destroys this frame before the handler runs, so the raise below goes past it to
    // the caller.
    const ErrorFrame frame;
    return kOperation(arguments...);
  } catch (...) {
    RaiseHostError(CodeOfCurrentException());
  }
}

// The function argument serves only to deduce the signature, which the wrapper repeats exactly.
template <auto kOperation, class Result, class... Arguments>
constexpr auto Slot(Result (*)(Arguments...)) {
  return Guarded<kOperation, Result, Arguments...>;
}

template <auto kOperation>
constexpr std::nullptr_t Slot(std::nullptr_t) {
  return nullptr;
}

const TZHFTTable* CreateTZHFT(HFTServer server) {
  const HFTDescriptor descriptor{.selectorCount = kTZHFTSelectorCount, .version = kTZHFTVersion};
  // The table is constructed in memory that the host allocated, with all entries null at first.
  auto* table = new (HostUtility_NewTable(server, &descriptor)) TZHFTTable{};
// Entries are assigned by name, so the selector number plays no part here. NOT_IMPLEMENTED(12)
// would set table->TZNotImplemented12.
#define SELECTOR(number, Result, Name, Parameters) table->Name = Slot<Name>(Name)
#define NOT_IMPLEMENTED(number) table->TZNotImplemented##number = TZNotImplemented
#include "tezra/tzhft.def"
#undef SELECTOR
#undef NOT_IMPLEMENTED
  return table;
}

HFT TZHFTServerProc(HFTServer server, uint32_t version) {
  // A request for a newer version than ours gets null; an equal or older one gets the current
  // table.
  if (version > kTZHFTVersion) return nullptr;
  if (!gTZHFT) gTZHFT = CreateTZHFT(server);
  return gTZHFT;
}

}  // namespace

QSBool PITezraExportHFTs() {
  return HostUtility_RegisterTableServer(kTZHFTName, MakeCallback(TZHFTServerProc)) != nullptr;
}
