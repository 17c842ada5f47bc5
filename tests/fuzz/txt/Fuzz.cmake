tutorials_fuzzer(txt SOURCES txt_fuzz.cpp SOURCE_DIRS src/platform/timing)
target_sources(txt_fuzz PRIVATE ${TUTORIALS_ROOT}/src/player/TxtReader.cpp
                                ${TUTORIALS_ROOT}/src/drawing/NumberStore.cpp
                                ${TUTORIALS_ROOT}/src/platform/core/UncaughtError.cpp)
