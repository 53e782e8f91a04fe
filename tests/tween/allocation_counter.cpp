// Replaces the global operator new of the tween test program so a test can count allocations
// made on its own thread while an AllocationCounter lives.
#include <cstdlib>
#include <new>

#include "tween/tween_probe.h"

namespace {

struct CounterState {
  bool on = false;
  long count = 0;
};

CounterState& State() {
  thread_local CounterState state;
  return state;
}

void* Allocate(std::size_t size) {
  CounterState& s = State();
  if (s.on) ++s.count;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace ak::test {

AllocationCounter::AllocationCounter() {
  State().count = 0;
  State().on = true;
}
AllocationCounter::~AllocationCounter() {
  State().on = false;
}
long AllocationCounter::count() const {
  return State().count;
}

}  // namespace ak::test
