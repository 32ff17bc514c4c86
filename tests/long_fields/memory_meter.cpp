#include "tests/long_fields/memory_meter.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace wf::test {
namespace {

std::atomic<std::size_t> allocatedBytes{0};
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakLiveBytes{0};

// Qt's raster engine fills large areas on the global thread pool, and the
// pool books queued work in pages it allocates each time its queue has run
// empty: how many depends on how soon its threads pick the work up, which a
// loaded machine changes from run to run (some 2 KiB each, dozens in one
// drawing of a window). They are no cost of the field, so the count of
// bytes handed out leaves out what the pool's queueing asks for; while they
// live they still count among the bytes alive at once. Where the toolkit
// has no such function, nothing is left out.
struct CodeRange {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
  bool holds(const void* address) const {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    return at >= begin && at < end;
  }
};

CodeRange functionNamed(const char* symbol) {
  void* start = ::dlsym(RTLD_DEFAULT, symbol);
  Dl_info info{};
  void* entry = nullptr;
  if (start == nullptr || ::dladdr1(start, &info, &entry, RTLD_DL_SYMENT) == 0 || entry == nullptr) return {};
  const auto begin = reinterpret_cast<std::uintptr_t>(start);
  return {begin, begin + static_cast<const ElfW(Sym)*>(entry)->st_size};
}

const CodeRange& poolQueueing() {
  static const CodeRange range = functionNamed("_ZN18QThreadPoolPrivate11enqueueTaskEP9QRunnablei");
  return range;
}

void* counted(void* block, const void* caller = nullptr) {
  if (block == nullptr) return nullptr;
  const std::size_t size = ::malloc_usable_size(block);
  if (caller == nullptr || !poolQueueing().holds(caller)) allocatedBytes.fetch_add(size, std::memory_order_relaxed);
  const std::size_t live = liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
  std::size_t peak = peakLiveBytes.load(std::memory_order_relaxed);
  while (live > peak && !peakLiveBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
  return block;
}

void release(void* block) {
  if (block == nullptr) return;
  liveBytes.fetch_sub(::malloc_usable_size(block), std::memory_order_relaxed);
  std::free(block);
}

void* allocate(std::size_t size, const void* caller) {
  void* block = counted(std::malloc(size == 0 ? 1 : size), caller);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
  void* block = nullptr;
  const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  if (::posix_memalign(&block, align, size == 0 ? 1 : size) != 0) throw std::bad_alloc();
  return counted(block);
}

// A line of /proc/self/status in bytes ("VmHWM:    1234 kB").
std::size_t statusBytes(const char* field) {
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buffer[8192];
  std::size_t length = 0;
  for (ssize_t got; length < sizeof buffer - 1 && (got = ::read(fd, buffer + length, sizeof buffer - 1 - length)) > 0;)
    length += static_cast<std::size_t>(got);
  ::close(fd);
  buffer[length] = '\0';
  const char* at = std::strstr(buffer, field);
  if (at == nullptr) return 0;
  return std::strtoull(at + std::strlen(field), nullptr, 10) * 1024;
}

// Resets the high-water mark of resident memory to what is resident now
// (proc(5), /proc/pid/clear_refs).
void resetResidentPeak() {
  const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;
  (void)!::write(fd, "5", 1);
  ::close(fd);
}

}  // namespace

std::string MemoryUse::describe() const {
  char text[160];
  std::snprintf(text, sizeof text, "allocated %.2f MiB, peak live +%.2f MiB, peak resident +%.2f MiB, %llu steps",
                double(allocated) / (1 << 20), double(peakLive) / (1 << 20), double(peakResident) / (1 << 20),
                static_cast<unsigned long long>(steps));
  return text;
}

MemoryMeter::MemoryMeter() {
  ::malloc_trim(0);
  resetResidentPeak();
  startResident_ = statusBytes("VmRSS:");
  startLive_ = liveBytes.load();
  peakLiveBytes.store(startLive_);
  startAllocated_ = allocatedBytes.load();
}

MemoryUse MemoryMeter::stop() {
  MemoryUse use;
  use.allocated = allocatedBytes.load() - startAllocated_;
  const std::size_t peak = peakLiveBytes.load();
  use.peakLive = peak > startLive_ ? peak - startLive_ : 0;
  const std::size_t resident = statusBytes("VmHWM:");
  use.peakResident = resident > startResident_ ? resident - startResident_ : 0;
  use.steps = steps_.steps();
  return use;
}

}  // namespace wf::test

// Every operator new of the program is counted; every delete goes back
// through free().
void* operator new(std::size_t size) { return wf::test::allocate(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size) { return wf::test::allocate(size, __builtin_return_address(0)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return wf::test::counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return wf::test::counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new(std::size_t size, std::align_val_t alignment) { return wf::test::allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return wf::test::allocateAligned(size, alignment);
}
void operator delete(void* block) noexcept { wf::test::release(block); }
void operator delete[](void* block) noexcept { wf::test::release(block); }
void operator delete(void* block, std::size_t) noexcept { wf::test::release(block); }
void operator delete[](void* block, std::size_t) noexcept { wf::test::release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { wf::test::release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { wf::test::release(block); }
void operator delete(void* block, std::align_val_t) noexcept { wf::test::release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { wf::test::release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { wf::test::release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { wf::test::release(block); }
