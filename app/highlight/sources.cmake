# The Bible panel's highlight tool compiles on its own: left out of the unity
# batches, it does not move the other files of app/bible and app/uiutilandroid
# into different batches.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/../bible/MyBibleHighlightUtil.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
