# The e2e programs: the core with the SDL backend in a real window, each run
# by its e2e/<name>.sh under Xvfb.
#   match_window: a match on an empty field
#   units_fight: units of two sides fighting
#   hud_window: the interface with a selected barracks and the build bar
#   barracks_window: the user places a barracks with the keyboard and pointer
foreach(prog match_window units_fight hud_window barracks_window)
  add_executable(e2e_${prog} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/${prog}.cpp)
  target_link_libraries(e2e_${prog} PRIVATE vexidor_core)
  target_include_directories(e2e_${prog} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  if(TARGET vexidor_assets)
    target_link_libraries(e2e_${prog} PRIVATE vexidor_assets)
  endif()
endforeach()

# Two screens, four starts of the game and a window manager: longer than most.
if(TEST e2e_desktop)
  set_tests_properties(e2e_desktop PROPERTIES TIMEOUT 900)
endif()
