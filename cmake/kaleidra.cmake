# Helpers shared by the build's folders.

set(KA_GOOGLETEST_DIR /usr/src/googletest CACHE PATH "GoogleTest sources (Debian's googletest package)")

# Every .cpp of the named top-level folders (each folder's own subfolders included).
function(ka_glob_sources out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Every .rc of the named folders: resources compiled into the library.
function(ka_glob_resources out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.rc)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Target's C++ files compiled a batch at a time, one compiler run for several files, so that the
# headers they share are read and their inline code compiled once per batch rather than per file.
# Names at file scope (in unnamed namespaces too) are then shared by the files of a batch: each
# file names its own helpers apart from its neighbours'.
# A batch includes its files, so a test of one file on a fixture in that file's unnamed namespace
# looks to the compiler like a class of a header on a type it cannot name: it need not warn.
function(ka_batch_sources target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# A GoogleTest program from every .cpp and .rc in folder dir, registered with CTest as one test;
# further arguments are libraries it links.
function(ka_test_program name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.rc)
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ka_test_main ${ARGN})
  target_precompile_headers(${name}_tests REUSE_FROM ka_test_main)
  ka_batch_sources(${name}_tests)
  set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 900)
endfunction()
