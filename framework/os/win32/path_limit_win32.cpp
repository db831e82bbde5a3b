#include "framework/os/osfile.h"

namespace os {

// MAX_PATH (260) less the terminating zero byte: the limit of the ANSI
// file functions, which the program's messages and callers rely on.
std::size_t LongestPath() {
    return 259;
}

}  // namespace os
