# The module catalogue's data files (data/*.tsv) become constant C++ tables
# compiled into App: the entries, the type lists and the language names.
add_executable(CatalogueTableGenerator ${CMAKE_CURRENT_LIST_DIR}/data/CatalogueTableGenerator.cc)
lumenverse_warnings(CatalogueTableGenerator)

set(CATALOGUE_TSV_FILES
  ${CMAKE_CURRENT_LIST_DIR}/data/catalogue.tsv
  ${CMAKE_CURRENT_LIST_DIR}/data/typelists.tsv
  ${CMAKE_CURRENT_LIST_DIR}/data/languages.tsv)
set(CATALOGUE_TABLES_CPP ${CMAKE_CURRENT_BINARY_DIR}/generated/module/CatalogueTables.cpp)
add_custom_command(
  OUTPUT ${CATALOGUE_TABLES_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated/module
  COMMAND CatalogueTableGenerator ${CATALOGUE_TABLES_CPP}
    entries=${CMAKE_CURRENT_LIST_DIR}/data/catalogue.tsv
    typeLists=${CMAKE_CURRENT_LIST_DIR}/data/typelists.tsv
    languages=${CMAKE_CURRENT_LIST_DIR}/data/languages.tsv
  DEPENDS CatalogueTableGenerator ${CATALOGUE_TSV_FILES}
  COMMENT "Generating the module catalogue"
  VERBATIM)
target_sources(AppEngine PRIVATE ${CATALOGUE_TABLES_CPP})
