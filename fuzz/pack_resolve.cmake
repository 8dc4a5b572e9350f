# A media pack in a registered memory block: a few names resolved in memory
# mode and in temporary-file mode.
skerry_add_fuzzer(fuzz_pack_resolve SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_pack_resolve.cpp
                  LIBS skerry_packs)
