#pragma once
// Counts heap allocations made through operator new, for benchmarks that report "alloc/frame".
// Include it in exactly one source file of a benchmark program: it replaces the global operators.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_allocazioni{0};
}

// The counting allocator hands out malloc'ed memory that the matching deletes free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
void* Alloca(std::size_t n) noexcept {
  g_allocazioni.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) {
  if (void* p = Alloca(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = Alloca(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Alloca(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Alloca(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Allocations made while the iterations ran, per iteration, as the "alloc/frame" counter.
class ContaAllocazioni {
 public:
  void Prima() { prima_ = g_allocazioni.load(std::memory_order_relaxed); }
  void Dopo() { totale_ += g_allocazioni.load(std::memory_order_relaxed) - prima_; }
  void Riporta(benchmark::State& state) const {
    state.counters["alloc/frame"] = benchmark::Counter(static_cast<double>(totale_), benchmark::Counter::kAvgIterations);
  }

 private:
  long long prima_ = 0, totale_ = 0;
};

}  // namespace
