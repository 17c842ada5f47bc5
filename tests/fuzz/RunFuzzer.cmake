# Runs one fuzzer for SECONDS from a copy of its seeds; new inputs stay in the build tree.
# A crash leaves its input in WORK as crash-*. The run fails too when its memory peaked above
# MAX_RSS_MB: a fuzzer whose memory keeps growing stops finding anything long before it dies.
if(NOT DEFINED MAX_RSS_MB)
    set(MAX_RSS_MB 256)
endif()
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
                        -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/corpus ${SEEDS}
                RESULT_VARIABLE result ERROR_VARIABLE log)
message("${log}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${result}); see ${WORK}")
endif()
string(REGEX MATCH "stat::peak_rss_mb: *([0-9]+)" peak "${log}")
if(peak AND CMAKE_MATCH_1 GREATER MAX_RSS_MB)
    message(FATAL_ERROR "${FUZZER} peaked at ${CMAKE_MATCH_1} MB, over ${MAX_RSS_MB} MB")
endif()
