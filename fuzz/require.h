// Properties that a fuzz target checks on each input. A property that does
// not hold ends the run the way a crash does, so that the fuzzer keeps the
// input as a finding.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void Require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property does not hold: %s\n", property);
    std::abort();
}
