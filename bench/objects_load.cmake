# Object loading: both .ddd forms against tinyobjloader on the same mesh.
find_package(tinyobjloader REQUIRED)
add_executable(bench_objects_load ${CMAKE_CURRENT_SOURCE_DIR}/bench_objects_load.cpp)
target_link_libraries(bench_objects_load PRIVATE skerry_objects tinyobjloader::tinyobjloader)
