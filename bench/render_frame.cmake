# Frame cost of the 3D object draw against a plain-GL floor (needs a display:
# run it through scripts/with-display.sh).
add_executable(bench_render_frame ${CMAKE_CURRENT_LIST_DIR}/bench_render_frame.cpp)
target_link_libraries(bench_render_frame PRIVATE skerry_objects skerry_platform)
