# Pack resolution of large entries from a pack on disk against the bare LZO
# decode of the same streams.
add_executable(bench_pack_resolve ${CMAKE_CURRENT_SOURCE_DIR}/bench_pack_resolve.cpp)
target_link_libraries(bench_pack_resolve PRIVATE skerry_packs skerry_packwriter skerry_image_writers
                      PkgConfig::LZO2)
