// The atom table.
#include "core/atom.h"

#include <deque>
#include <string>
#include <unordered_map>

#include "core/error.h"
#include "core/memory.h"
#include "tezra/host/kernel.h"

namespace host {
namespace {

// A deque never moves its elements, so the index and callers can point into them.
std::deque<std::string> s_terminatedTexts;
// The keys are views into the stored texts, not copies, so a text must never be changed or removed
// once it is entered.
std::unordered_map<std::string_view, QSAtom> s_atoms;

}  // namespace

QSAtom AtomOf(std::string_view text) {
  if (const auto known = s_atoms.find(text); known != s_atoms.end()) return known->second;

  // An atom is the index of its text, so the first text gets 0. The null atom's number is never
  // given out: reaching it means that the table is full.
  const auto atom = static_cast<QSAtom>(s_terminatedTexts.size());
  if (atom == kNullAtom) Raise(kErrorTooManyAtoms);
  s_terminatedTexts.emplace_back(text).append(kTerminatorSize, '\0');
  // The key must view the stored copy, since the caller's text may not last.
  s_atoms.emplace(TextOf(atom), atom);
  return atom;
}

std::string_view TextOf(QSAtom atom) {
  // Also the answer for a number not yet given out.
  static constexpr char kNone[kTerminatorSize] = {};
  const auto index = static_cast<size_t>(atom);
  if (index >= s_terminatedTexts.size()) return kNone;
  const std::string& text = s_terminatedTexts[index];
  // The view leaves out the terminator, but the zeros still follow it, which
  // HostKernel_AtomToString relies on.
  return {text.data(), text.size() - kTerminatorSize};
}

QSAtom HostKernel_AtomFromString(const char* text) { return text ? AtomOf(text) : kNullAtom; }

// Looks without adding. A null text counts as unknown, and the atom is written only if asked for.
bool HostKernel_AtomExistsForString(const char* text, QSAtom* atom) {
  const auto known = text ? s_atoms.find(text) : s_atoms.end();
  if (atom) *atom = known != s_atoms.end() ? known->second : kNullAtom;
  return known != s_atoms.end();
}

const char* HostKernel_AtomToString(QSAtom atom) { return TextOf(atom).data(); }

}  // namespace host
