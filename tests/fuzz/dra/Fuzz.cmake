find_package(ZLIB REQUIRED)
tutorials_fuzzer(dra SOURCES dra_fuzz.cpp SOURCE_DIRS src/platform/amf3 LIBS ZLIB::ZLIB)
target_sources(dra_fuzz PRIVATE ${TUTORIALS_ROOT}/src/player/DraReader.cpp
                                ${TUTORIALS_ROOT}/src/player/LoadArrReader.cpp
                                ${TUTORIALS_ROOT}/src/drawing/NumberStore.cpp
                                ${TUTORIALS_ROOT}/src/platform/net/ReplyBody.cpp)
