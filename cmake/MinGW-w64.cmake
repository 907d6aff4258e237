# Windows 64-bit with Debian's MinGW-w64, POSIX thread model (std::thread and std::mutex need it).
#   cmake -S tests/windows -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PENDU_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PENDU_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PENDU_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${PENDU_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PENDU_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime and winpthread linked in: each program runs with no DLL of the toolchain beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
