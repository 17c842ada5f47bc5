tutorials_fuzzer(amf3 SOURCES amf3_fuzz.cpp SOURCE_DIRS src/platform/amf3)
