# The fuzz targets of tests/fuzz. With QX_FUZZ (the fuzz preset), one libFuzzer program for each,
# which scripts/fuzz runs. Without it, one program `fuzz_replay` that holds them all and plays each
# target's corpus once, as a test. The battle targets play the battle of the test fixtures.

option(QX_FUZZ "Build the fuzz targets as libFuzzer programs (the fuzz preset)" OFF)

file(GLOB fuzz_sources CONFIGURE_DEPENDS tests/fuzz/*.cpp)
list(FILTER fuzz_sources EXCLUDE REGEX "/fuzz_support\\.cpp$")
add_library(qx_fuzz_support OBJECT tests/fuzz/fuzz_support.cpp tests/battle/core/battle_fixture.cpp
                                   tests/battle/core/random_battle_fixture.cpp)
target_link_libraries(qx_fuzz_support PUBLIC qx_drive GTest::gtest)
target_include_directories(qx_fuzz_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)

if(QX_FUZZ)
  add_custom_target(fuzz_targets)
  add_dependencies(fuzz_targets content)
  foreach(source ${fuzz_sources})
    get_filename_component(name ${source} NAME_WE)
    add_executable(fuzz_${name} ${source})
    target_link_libraries(fuzz_${name} PRIVATE qx_fuzz_support)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets fuzz_${name})
  endforeach()
  return()
endif()

set(declarations "")
set(entries "")
foreach(source ${fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  set_source_files_properties(${source} PROPERTIES COMPILE_DEFINITIONS
    "LLVMFuzzerInitialize=QxFuzzInitialize_${name};LLVMFuzzerTestOneInput=QxFuzzRun_${name}")
  string(APPEND declarations "extern \"C\" int QxFuzzInitialize_${name}(int*, char***);\n"
                             "extern \"C\" int QxFuzzRun_${name}(const std::uint8_t*, std::size_t);\n")
  string(APPEND entries "    {\"${name}\", QxFuzzInitialize_${name}, QxFuzzRun_${name}},\n")
  add_test(NAME fuzz.${name} COMMAND fuzz_replay ${name} ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${name})
endforeach()
file(CONFIGURE OUTPUT fuzz_targets.cpp CONTENT "// Written by cmake/fuzz.cmake.
#include <iterator>

#include \"fuzz/replay/targets.h\"

${declarations}
namespace qx::fuzz {
const ReplayTarget kReplayTargets[] = {
${entries}};
const std::size_t kReplayTargetCount = std::size(kReplayTargets);
}  // namespace qx::fuzz
")
add_executable(fuzz_replay tests/fuzz/replay/main.cpp ${fuzz_sources}
                           ${PROJECT_BINARY_DIR}/fuzz_targets.cpp)
target_link_libraries(fuzz_replay PRIVATE qx_fuzz_support)
add_dependencies(fuzz_replay content)
