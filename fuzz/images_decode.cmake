# The sprite decoders (BMP, PNG, JPEG) on a memory block, without GL.
skerry_add_fuzzer(fuzz_images_decode
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_images_decode.cpp
  LIBS skerry_images)
