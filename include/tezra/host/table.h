// What the declaration of a host table needs; see table.inc.
#pragma once

#include "tezra/errors.h"
#include "tezra/types.h"

#define TEZRA_JOIN_EXPANDED(a, b, c) a##b##c
#define TEZRA_JOIN(a, b, c) TEZRA_JOIN_EXPANDED(a, b, c)

// A plug-in's view of one operation. It is called like the function that it converts to, so the
// arguments convert as they would in a direct call.
template <class Table, class Function>
struct HostCall {
  const Table* const* table;
  Function* Table::*slot;

  operator Function*() const { return (*table)->*slot; }
};
