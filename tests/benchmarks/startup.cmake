# Start-up to the main window, the program started as a process of its own (StartupBenchmarks.cpp).
if(TARGET zelta_app)
  add_executable(startup_benchmarks StartupBenchmarks.cpp)
  target_link_libraries(startup_benchmarks PRIVATE zelta_app benchmark::benchmark)
  target_compile_definitions(startup_benchmarks PRIVATE ZELTA_PROGRAM="${ZELTA_BIN_DIR}/Zelta"
                             ZELTA_REGSVR="$<TARGET_FILE:regsvr>" ZELTA_PELLOR10="$<TARGET_FILE:Pellor10>")
  add_dependencies(startup_benchmarks apdata template_databases regsvr Pellor10)
  zelta_compile_options(startup_benchmarks)
  set_target_properties(startup_benchmarks PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/benchmarks")
endif()
