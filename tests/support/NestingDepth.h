// How deep the tests nest folders and menus to show that nothing walks them by recursion: deep
// enough to exhaust any thread's stack with one frame a level, yet kept quick where every frame
// and allocation is instrumented.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define POMODAN_TESTS_INSTRUMENTED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define POMODAN_TESTS_INSTRUMENTED 1
#endif
#endif

namespace testing_support {

#ifdef POMODAN_TESTS_INSTRUMENTED
constexpr int DeepNesting = 20000;
#else
constexpr int DeepNesting = 200000;
#endif

}  // namespace testing_support
