# pendu_add_gtest(name SOURCES ... LIBS ...): a GoogleTest binary, registered test by test.
# pendu_add_qtest(name SOURCES ... LIBS ...): a Qt Test binary on the offscreen platform.
include(GoogleTest)
find_package(GTest REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Test)

set(PENDU_TEST_ENV
  "QT_QPA_PLATFORM=offscreen"
  "QT_QPA_FONTDIR=/usr/share/fonts/truetype"
  "LC_ALL=C.UTF-8"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "PENDU_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
  "PENDU_RUNTIME_DIR=${PENDU_RUNTIME_DIR}"
  # The player's series folder is created at start: keep it in the build tree, out of the home folder.
  "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/donnees-joueur")

function(pendu_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  pendu_target_defaults(${name})
  # The environment rides on the launcher: gtest_discover_tests would split a list-valued ENVIRONMENT.
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${PENDU_TEST_ENV}")
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 60)
endfunction()

function(pendu_add_qtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
  target_compile_definitions(${name} PRIVATE PENDU_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  pendu_target_defaults(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${PENDU_TEST_ENV}" TIMEOUT 300)
endfunction()
