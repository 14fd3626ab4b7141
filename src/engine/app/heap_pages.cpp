#include "engine/app/heap_pages.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace qx {
namespace {

// How far the heap grows past what it needs, so that most of each growth is still untouched when
// the next frame marks it.
constexpr int kHeapStep = 32 << 20;
// Blocks up to this size come from the heap too, as the C library would settle on by itself once
// the program has freed a few large ones (setting the step stops it from settling).
constexpr int kLargestInHeap = 32 << 20;

bool following = false;
std::uintptr_t markedUpTo = 0;

std::uintptr_t HeapEnd() {
  return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

// Only "madvise" needs the heap to ask: "always" gives huge pages unasked, "never" not at all.
bool GivenOnRequest() {
  std::ifstream modes("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string line;
  return std::getline(modes, line) && line.find("[madvise]") != std::string::npos;
}

bool Start() {
  if (!GivenOnRequest()) {
    return false;
  }
  mallopt(M_MMAP_THRESHOLD, kLargestInHeap);
  mallopt(M_TOP_PAD, kHeapStep);
  markedUpTo = HeapEnd();
  // Grows the heap by a step now, so that the objects made next lie in marked memory. Through a
  // volatile, or the compiler would leave out a block that nothing uses.
  void* volatile grown = std::malloc(kHeapStep / 2);
  std::free(grown);
  // Another allocator in front of the C library's (a sanitizer's) does not grow this heap.
  return HeapEnd() > markedUpTo;
}

}  // namespace

bool HeapPages::Begin() {
  static const bool started = Start();
  following = started;
  Follow();
  return started;
}

void HeapPages::Follow() {
  if (!following) {
    return;
  }
  const std::uintptr_t end = HeapEnd();
  if (end > markedUpTo) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = markedUpTo & ~(page - 1);
    // A refusal costs only speed.
    madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  }
  // Also when the heap gave memory back: what it grows into again is new.
  markedUpTo = end;
}

}  // namespace qx
