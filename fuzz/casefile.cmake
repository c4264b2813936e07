# The case-file reader and writer of the case model, the one the window and the tool share.
add_executable(casefile_fuzz ${CMAKE_CURRENT_LIST_DIR}/casefile/CaseFileFuzz.cpp)
target_compile_options(casefile_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_options(casefile_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(casefile_fuzz PRIVATE tubalon_casefile_model)
