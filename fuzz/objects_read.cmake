# Arbitrary bytes as a .ddd file in a registered memory block: read, loaded
# into a slot (triangulation and bounds), faces queried.
skerry_add_fuzzer(fuzz_objects_read SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_objects_read.cpp
                  LIBS skerry_objects)
