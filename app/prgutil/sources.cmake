# The user-interface dictionaries: data/<code>.tsv ("key<TAB>value" lines,
# UTF-8) become constant C++ tables compiled into App. A new language is a new
# file; a malformed line fails the build with its file and line.
add_executable(TranslateTableGenerator ${CMAKE_CURRENT_LIST_DIR}/data/TranslateTableGenerator.cc)
lumenverse_warnings(TranslateTableGenerator)

file(GLOB TRANSLATE_TSV_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/data/*.tsv)
set(TRANSLATE_TABLE_ARGS)
foreach(tsv ${TRANSLATE_TSV_FILES})
  get_filename_component(code ${tsv} NAME_WE)
  list(APPEND TRANSLATE_TABLE_ARGS "${code}=${tsv}")
endforeach()

set(TRANSLATE_TABLES_CPP ${CMAKE_CURRENT_BINARY_DIR}/generated/prgutil/TranslateTables.cpp)
add_custom_command(
  OUTPUT ${TRANSLATE_TABLES_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated/prgutil
  COMMAND TranslateTableGenerator ${TRANSLATE_TABLES_CPP} ${TRANSLATE_TABLE_ARGS}
  DEPENDS TranslateTableGenerator ${TRANSLATE_TSV_FILES}
  COMMENT "Generating the user-interface dictionaries"
  VERBATIM)
target_sources(AppEngine PRIVATE ${TRANSLATE_TABLES_CPP})
