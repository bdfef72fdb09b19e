# Cross-builds the Windows programs with MinGW-w64 (GCC with POSIX threads, so std::thread
# works) and runs what the build and the tests execute under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MOTTLE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MOTTLE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MOTTLE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MOTTLE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MOTTLE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program stands alone: the C++ runtime, libgcc and the threads library are linked in,
# so nothing but the system's own DLLs is needed.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
