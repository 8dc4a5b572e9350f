# The viewer's start-up image work (sprites and fonts) against libpng's plain
# decode plus one upload of the same files (needs a display: run it through
# scripts/with-display.sh).
add_executable(bench_images_startup ${CMAKE_CURRENT_LIST_DIR}/bench_images_startup.cpp)
target_link_libraries(bench_images_startup PRIVATE skerry_images skerry_image_writers PNG::PNG)
