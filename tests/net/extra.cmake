# One machine of a cross-process match (tests/net/process/mp_role.cpp); the
# cross-process test in test_net starts three of them.
add_executable(mp_role ${CMAKE_CURRENT_SOURCE_DIR}/net/process/mp_role.cpp)
target_link_libraries(mp_role PRIVATE vexidor_core)
if(TARGET vexidor_assets)
  target_link_libraries(mp_role PRIVATE vexidor_assets)
endif()
target_include_directories(mp_role PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
if(TARGET test_net)
  add_dependencies(test_net mp_role)
  target_compile_definitions(test_net PRIVATE MP_ROLE="$<TARGET_FILE:mp_role>")
endif()
