# One libFuzzer program for each target of tests/fuzz, which scripts/fuzz builds and runs. The
# battle targets play the battle of the test fixtures.

file(GLOB fuzz_sources CONFIGURE_DEPENDS tests/fuzz/*.cpp)
list(FILTER fuzz_sources EXCLUDE REGEX "/fuzz_support\\.cpp$")
add_library(qx_fuzz_support OBJECT tests/fuzz/fuzz_support.cpp tests/battle/core/battle_fixture.cpp
                                   tests/battle/core/random_battle_fixture.cpp)
target_link_libraries(qx_fuzz_support PUBLIC qx_drive GTest::gtest)
target_include_directories(qx_fuzz_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
add_custom_target(fuzz_targets)
add_dependencies(fuzz_targets content)
foreach(source ${fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE qx_fuzz_support)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_targets fuzz_${name})
endforeach()
