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
