# An elevation file in a registered memory block read through a file channel
# into a small grid, then its range and one smoothing pass.
skerry_add_fuzzer(fuzz_elevation_file
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_elevation_file.cpp
  LIBS skerry_viewer)
