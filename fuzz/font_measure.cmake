# Font measuring (and text layout over the measured records) on images the
# font loader's decoders (BMP, PNG) make of a memory block, without GL.
skerry_add_fuzzer(fuzz_font_measure
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_font_measure.cpp
  LIBS skerry_images)
