# The match e2e program: the core with the SDL backend in a real window,
# run by e2e/match_window.sh under Xvfb.
add_executable(e2e_match_window ${CMAKE_CURRENT_SOURCE_DIR}/e2e/match_window.cpp)
target_link_libraries(e2e_match_window PRIVATE vexidor_core)
if(TARGET vexidor_assets)
  target_link_libraries(e2e_match_window PRIVATE vexidor_assets)
endif()

# Units of two sides fighting in a real window, run by e2e/units_fight.sh.
add_executable(e2e_units_fight ${CMAKE_CURRENT_SOURCE_DIR}/e2e/units_fight.cpp)
target_link_libraries(e2e_units_fight PRIVATE vexidor_core)
if(TARGET vexidor_assets)
  target_link_libraries(e2e_units_fight PRIVATE vexidor_assets)
endif()
