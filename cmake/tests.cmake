# One test program for each layer, so that a test links no more than it is about.

qx_layer(qx_test_support FOLDERS tests/support USES qx_engine GTest::gtest GTest::gmock)

qx_tests(engine_tests
  FOLDERS tests/engine/base tests/engine/crypto tests/engine/math
          tests/engine/net tests/engine/routine tests/engine/scene tests/engine/serial
          tests/engine/storage tests/engine/text tests/engine/time tests/engine/tween
  USES qx_engine PkgConfig::Httplib)
qx_tests(media_tests
  FOLDERS tests/engine/anim tests/engine/app tests/engine/assets tests/engine/audio
          tests/engine/device tests/engine/render tests/engine/ui
  USES qx_media)
qx_tests(model_tests FOLDERS tests/data tests/ecs tests/pack USES qx_pack)
qx_tests(battle_tests FOLDERS tests/battle/core tests/battle/combat tests/battle/restore
  USES qx_battle)
qx_tests(server_tests FOLDERS tests/local_server USES qx_local_server)
qx_tests(client_tests
  FOLDERS tests/battle/net tests/battle/view tests/core tests/debug tests/drive tests/meta
          tests/platform tests/profile tests/server tests/social tests/ui
  USES qx_drive)
target_sources(client_tests PRIVATE tests/battle/core/battle_fixture.cpp
                                    tests/battle/core/random_battle_fixture.cpp)
target_sources(server_tests PRIVATE tests/battle/core/battle_fixture.cpp
                                    tests/battle/core/random_battle_fixture.cpp)

add_test(NAME layers COMMAND ${PROJECT_SOURCE_DIR}/tests/check_layers)

# All replayed battles in one run, which then shows what their rejoins restored, and fails for a
# kind that none restored.
add_test(NAME rejoin_tally
         COMMAND client_tests --gtest_filter=TwoPlayerReplayTest.*:SiegeReplayTest.*
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tests)
# The same for the battles of the packed game data, which also shows what they went through (their
# bosses, fires and cleanses) and fails for what none did.
add_test(NAME packed_rejoin_tally COMMAND client_tests --gtest_filter=PackedReplayTest.*
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tests)
# The timed battles of the packed game data in one run, which shows the moments of their rejoins,
# their outcomes and boss kills, and fails for what none went through.
add_test(NAME timing_tally COMMAND client_tests --gtest_filter=PackedTimingReplayTest.*
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tests)
# Each tally plays its battles one after another in one process, which under the sanitizers on a
# loaded machine takes longer than a single test is given.
set_tests_properties(rejoin_tally packed_rejoin_tally timing_tally PROPERTIES TIMEOUT 900)

file(GLOB journeys CONFIGURE_DEPENDS tests/journeys/*.journey)
foreach(script ${journeys})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME journey.${name}
           COMMAND ${PROJECT_SOURCE_DIR}/tests/run_journey $<TARGET_FILE:quorvex-drive> ${script}
                   ${PROJECT_BINARY_DIR}/journeys/${name})
  # A journey plays whole battles in real time, slower under the sanitizers.
  set_tests_properties(journey.${name} PROPERTIES TIMEOUT 600)
endforeach()

# Several clients on one quorvex-server, in real time.
file(GLOB together_folders CONFIGURE_DEPENDS LIST_DIRECTORIES true tests/together/*)
foreach(folder ${together_folders})
  get_filename_component(name ${folder} NAME)
  add_test(NAME journey.${name}
           COMMAND ${PROJECT_SOURCE_DIR}/tests/run_together $<TARGET_FILE:quorvex-drive>
                   $<TARGET_FILE:quorvex-server> ${folder} ${PROJECT_BINARY_DIR}/journeys/${name})
  set_tests_properties(journey.${name} PROPERTIES TIMEOUT 600)
endforeach()

add_test(NAME window
         COMMAND xvfb-run --auto-servernum "--server-args=-screen 0 1280x1200x24"
                 ${PROJECT_SOURCE_DIR}/tests/check_window $<TARGET_FILE:quorvex>
                 ${PROJECT_BINARY_DIR}/window)
add_test(NAME window_battle
         COMMAND xvfb-run --auto-servernum "--server-args=-screen 0 1280x1200x24"
                 ${PROJECT_SOURCE_DIR}/tests/check_window_battle $<TARGET_FILE:quorvex>
                 ${PROJECT_BINARY_DIR}/window_battle)

add_test(NAME start_errors
         COMMAND ${PROJECT_SOURCE_DIR}/tests/check_start_errors $<TARGET_FILE_DIR:quorvex>
                 ${PROJECT_BINARY_DIR}/start_errors)
add_test(NAME full_disk
         COMMAND ${PROJECT_SOURCE_DIR}/tests/check_full_disk $<TARGET_FILE_DIR:quorvex>
                 ${PROJECT_BINARY_DIR}/full_disk)
set_tests_properties(full_disk PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
# Each starts its own X server on the first free display number, which two that start at once can
# both take; so they take turns.
set_tests_properties(window window_battle start_errors PROPERTIES RESOURCE_LOCK x_server)

# Kills of the client and the server among purchases, chests, saves and battles; more by hand (see
# the script).
add_test(NAME kills
         COMMAND ${PROJECT_SOURCE_DIR}/tests/kill/run_kills $<TARGET_FILE:quorvex-drive>
                 $<TARGET_FILE:quorvex-server> ${PROJECT_BINARY_DIR}/kills 6)
set_tests_properties(kills PROPERTIES TIMEOUT 900)

# The game with its server inside it killed in the middle of a battle, which comes back at the next
# start with the master's whole board and ends with one result.
add_test(NAME kills_embedded
         COMMAND ${PROJECT_SOURCE_DIR}/tests/kill/run_embedded_kill $<TARGET_FILE:quorvex-drive>
                 ${PROJECT_BINARY_DIR}/kills_embedded)
set_tests_properties(kills_embedded PROPERTIES TIMEOUT 600)

# The game with its server inside it killed at frames of each kind of take, those that the client
# decides or marks and those that the server keeps, which pays once, at the next start at the
# latest, also when that start comes on the next day.
add_test(NAME kills_takes
         COMMAND ${PROJECT_SOURCE_DIR}/tests/kill/run_take_kills $<TARGET_FILE:quorvex-drive>
                 ${PROJECT_BINARY_DIR}/kills_takes)
set_tests_properties(kills_takes PROPERTIES TIMEOUT 2400)

# The game with its server inside it killed while it shows what a take gave, which the next start
# shows once.
add_test(NAME kills_told
         COMMAND ${PROJECT_SOURCE_DIR}/tests/kill/run_told_kills $<TARGET_FILE:quorvex-drive>
                 ${PROJECT_BINARY_DIR}/kills_told)
set_tests_properties(kills_told PROPERTIES TIMEOUT 600)

# A new player's game killed at moments of the first battle's lesson, which begins anew at the next
# start, unpaid.
add_test(NAME kills_lesson
         COMMAND ${PROJECT_SOURCE_DIR}/tests/kill/run_lesson_kill $<TARGET_FILE:quorvex-drive>
                 ${PROJECT_BINARY_DIR}/kills_lesson)
set_tests_properties(kills_lesson PROPERTIES TIMEOUT 900)

# Both players of a PvP battle killed in its middle, started again and paused: each rejoined screen
# shows the master's whole board.
add_test(NAME rejoins
         COMMAND ${PROJECT_SOURCE_DIR}/tests/rejoin/run_rejoins $<TARGET_FILE:quorvex-drive>
                 $<TARGET_FILE:quorvex-server> ${PROJECT_BINARY_DIR}/rejoins)
set_tests_properties(rejoins PROPERTIES TIMEOUT 900)

# A hostile client that shares no code with ours tries the server's refusals on a real
# quorvex-server, one test for each group of checks.
file(GLOB hostile_checks CONFIGURE_DEPENDS tests/hostile/test_*.py)
foreach(check ${hostile_checks})
  get_filename_component(name ${check} NAME_WE)
  string(REGEX REPLACE "^test_" "" name ${name})
  add_test(NAME hostile.${name} COMMAND /usr/bin/python3 ${check} $<TARGET_FILE:quorvex-server>)
  set_tests_properties(hostile.${name} PROPERTIES TIMEOUT 300 ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
endforeach()

# The budgets table reads figures whose spread is not a number, as when every run gives 0.
add_test(NAME bench_budgets
         COMMAND quorvex-bench --budgets
                 ${PROJECT_SOURCE_DIR}/bench/fixtures/budgets/memory_spread_nan.json)
set_tests_properties(bench_budgets PROPERTIES PASS_REGULAR_EXPRESSION
                     "5th to 50th battle +<= 5% +0.00 % +0.00 % +3  pass")
