// A free-list pool for the small records that every entry from the engine makes.
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

// Blocks are kept until the pool itself ends. A freed slot is the next one handed out, except under
// AddressSanitizer, where every record has an allocation of its own so that misuse shows.
template <class Record, size_t kSlotsPerBlock>
class CFastPool {
 public:
#ifdef __SANITIZE_ADDRESS__
  template <class... Arguments>
  Record* alloc(Arguments&&... arguments) {
    return new Record(std::forward<Arguments>(arguments)...);
  }

  void free(Record* record) { delete record; }
#else
  template <class... Arguments>
  Record* alloc(Arguments&&... arguments) {
    if (!free_) Grow();
    Slot* slot = std::exchange(free_, free_->next);
    return new (slot->storage) Record(std::forward<Arguments>(arguments)...);
  }

  void free(Record* record) {
    record->~Record();
    free_ = new (record) Slot{free_};
  }

 private:
  union Slot {
    Slot* next;
    alignas(Record) std::byte storage[sizeof(Record)];
  };
  using Block = std::array<Slot, kSlotsPerBlock>;

  void Grow() {
    for (Slot& slot : *blocks_.emplace_back(std::make_unique<Block>())) {
      slot.next = std::exchange(free_, &slot);
    }
  }

  Slot* free_ = nullptr;
  std::vector<std::unique_ptr<Block>> blocks_;
#endif
};
