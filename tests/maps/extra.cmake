# The shipped-map checks build the generator's map code into the map tests.
if(TARGET test_maps)
  target_sources(test_maps PRIVATE
    ${CMAKE_SOURCE_DIR}/tools/assetgen/maps.cpp
    ${CMAKE_SOURCE_DIR}/tools/assetgen/maps_layout.cpp)
  target_include_directories(test_maps PRIVATE ${CMAKE_SOURCE_DIR}/tools/assetgen)
endif()
