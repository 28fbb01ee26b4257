// Keeps the application's modal state.
#include "viewer/modal.h"

#include "tezra/host/application.h"

namespace host {
namespace {

bool s_modal = false;

}  // namespace

ScopedValue<bool> EnterModalState() { return ScopedValue(s_modal, true); }

bool HostApplication_IsModal() { return s_modal; }

}  // namespace host
