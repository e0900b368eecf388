#pragma once

// Sanitizer builds run the program 5-20 times slower: waits that only guard
// against a hang are this many times longer there.
namespace TestSupport {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kSanitizerSlowdown = 12;
#else
constexpr int kSanitizerSlowdown = 1;
#endif
} // namespace TestSupport
