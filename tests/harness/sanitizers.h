#pragma once
// Whether this build runs under AddressSanitizer and UndefinedBehaviorSanitizer,
// whose shadow memory and slower code make a measurement of memory or CPU
// time say nothing about the program.
namespace kf::test {

#if defined(KESTRAFON_SANITIZED)
inline constexpr bool underSanitizers = true;
#else
inline constexpr bool underSanitizers = false;
#endif

}  // namespace kf::test
