# Compiler settings shared by every target: ccache, warnings, linker.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Precompiled headers are only cacheable with this sloppiness.
  set(_ccache ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${_ccache})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_ccache})
endif()

find_program(MOLD_LINKER mold)
if(MOLD_LINKER)
  add_link_options(-fuse-ld=mold)
endif()

option(LUMENVERSE_WERROR "Treat compiler warnings in our code as errors (CI turns it on)" OFF)

function(lumenverse_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
  if(LUMENVERSE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # A unity unit includes each .cpp like a header, so GCC warns about
  # coroutine frames holding file-local types; harmless there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_UNITY_BUILD)
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Headers that nearly every translation unit of the library and the tests pulls in.
set(LUMENVERSE_PCH_HEADERS
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash>
  <QtCore/QVariant> <QtCore/QPointer> <QtCore/QTimer> <QtCore/QDateTime>
  <QtWidgets/QWidget>
  <memory> <vector> <functional> <string> <optional> <algorithm>)
# The engine's: the same without widgets.
set(LUMENVERSE_ENGINE_PCH_HEADERS ${LUMENVERSE_PCH_HEADERS})
list(REMOVE_ITEM LUMENVERSE_ENGINE_PCH_HEADERS <QtWidgets/QWidget>)
