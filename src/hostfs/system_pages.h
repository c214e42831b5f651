#pragma once
// An allocator for the big arrays of a folder's names: blocks of 64 KiB and
// more come straight from the system and go straight back to it when they
// are freed, so that the memory of a big folder is returned once its names
// are dropped, whatever the C library's heap would have kept of it.
#include <sys/mman.h>

#include <cstddef>
#include <new>
#include <vector>

namespace kf {

template <class T>
struct SystemPages {
  using value_type = T;
  static constexpr size_t directBytes = 64 * 1024;

  SystemPages() = default;
  template <class U>
  SystemPages(const SystemPages<U>&) {}

  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes < directBytes) return static_cast<T*>(::operator new(bytes));
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes < directBytes)
      ::operator delete(p);
    else
      munmap(p, bytes);
  }
  template <class U>
  bool operator==(const SystemPages<U>&) const {
    return true;
  }
};

template <class T>
using PagedVector = std::vector<T, SystemPages<T>>;

}  // namespace kf
