# Cross-builds the Windows programs (64-bit) with Debian's mingw-w64.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The executables are linked statically, so they need no runtime DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PDFFORM_MINGW_PREFIX x86_64-w64-mingw32)

# Debian ships the compilers in two threading flavours; the posix one has
# the whole C++ threading library. Either builds this program.
find_program(PDFFORM_MINGW_CXX NAMES ${PDFFORM_MINGW_PREFIX}-g++-posix ${PDFFORM_MINGW_PREFIX}-g++
             REQUIRED)
find_program(PDFFORM_MINGW_CC NAMES ${PDFFORM_MINGW_PREFIX}-gcc-posix ${PDFFORM_MINGW_PREFIX}-gcc
             REQUIRED)
set(CMAKE_C_COMPILER ${PDFFORM_MINGW_CC})
set(CMAKE_CXX_COMPILER ${PDFFORM_MINGW_CXX})
set(CMAKE_RC_COMPILER ${PDFFORM_MINGW_PREFIX}-windres)

# PDFFORM_WINLIBS: the prefix of the libraries built for Windows by
# scripts/build-windows-libs.sh, searched as well.
set(CMAKE_FIND_ROOT_PATH /usr/${PDFFORM_MINGW_PREFIX} ${PDFFORM_WINLIBS})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PDFFORM_WINLIBS)
# pkg-config finds the libraries built for Windows only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${PDFFORM_WINLIBS}/lib/pkgconfig:/usr/${PDFFORM_MINGW_PREFIX}/lib/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
