# LUMENVERSE_SANITIZE: every target with AddressSanitizer and
# UndefinedBehaviorSanitizer. LUMENVERSE_FUZZ: coverage for libFuzzer on
# every target, and the fuzz_<Name> programs (clang only).
option(LUMENVERSE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(LUMENVERSE_FUZZ "Build the libFuzzer harnesses (needs clang)" OFF)

if(LUMENVERSE_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "LUMENVERSE_FUZZ needs clang (CC=clang CXX=clang++)")
endif()

if(LUMENVERSE_SANITIZE OR LUMENVERSE_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang 14 cannot emit coroutine frames with both coverage and the
    # function-type check; the check is of little use on this code anyway.
    add_compile_options(-fno-sanitize=function)
  endif()
endif()

if(LUMENVERSE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Boost.Stacktrace's libbacktrace header ships with GCC only: give clang
  # that one header, not GCC's whole include folder.
  execute_process(COMMAND gcc -print-file-name=include OUTPUT_VARIABLE _gcc_include
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(EXISTS "${_gcc_include}/backtrace.h")
    foreach(_h backtrace.h backtrace-supported.h)
      configure_file("${_gcc_include}/${_h}" "${CMAKE_BINARY_DIR}/gcc-backtrace/${_h}" COPYONLY)
    endforeach()
    include_directories(SYSTEM "${CMAKE_BINARY_DIR}/gcc-backtrace")
  endif()
endif()
