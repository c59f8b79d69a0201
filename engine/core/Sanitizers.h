// LANEDASH_ASAN is set in a build with the address sanitizer, whichever compiler made it: GCC
// names that build with __SANITIZE_ADDRESS__, clang 14 only through __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define LANEDASH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LANEDASH_ASAN 1
#endif
#endif
