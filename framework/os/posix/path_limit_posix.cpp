/*
 * Reports the longest path allowed: PATH_MAX less its terminating zero byte.
 */
#include "framework/os/osfile.h"

#include <climits>

namespace os {

std::size_t LongestPath() {
    return PATH_MAX - 1;
}

}  // namespace os
