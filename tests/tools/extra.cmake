# vexidor-listd's tests drive its library in-process and its binary for the
# command line.
if(TARGET listd_lib AND TARGET test_tools)
  target_link_libraries(test_tools PRIVATE listd_lib)
  target_compile_definitions(test_tools PRIVATE LISTD_BINARY="$<TARGET_FILE:vexidor-listd>")
  add_dependencies(test_tools vexidor-listd)
endif()
if(TARGET fuzz_listd_request)
  add_test(NAME fuzz_replay_listd_request
    COMMAND fuzz_listd_request ${CMAKE_SOURCE_DIR}/fuzz/corpus/listd_request)
  set_tests_properties(fuzz_replay_listd_request PROPERTIES LABELS fuzz TIMEOUT 300)
endif()
# vexidor-sim's tests run its binary.
if(TARGET vexidor-sim AND TARGET test_tools)
  target_compile_definitions(test_tools PRIVATE SIM_BINARY="$<TARGET_FILE:vexidor-sim>")
  add_dependencies(test_tools vexidor-sim)
endif()
# The recorded regression matches (scripts/rerecord makes them): each must
# play back with every checksum matching.
file(GLOB RECORDED_MATCHES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/replays/*.vxrep)
if(TARGET vexidor-sim)
  foreach(recording ${RECORDED_MATCHES})
    get_filename_component(name ${recording} NAME_WE)
    add_test(NAME replay_verify_${name} COMMAND vexidor-sim --replay ${recording} --verify --quiet)
    set_tests_properties(replay_verify_${name} PROPERTIES LABELS tools TIMEOUT 120)
  endforeach()
endif()
