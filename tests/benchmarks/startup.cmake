# Start-up to the main window, the program started as a process of its own (StartupBenchmarks.cpp),
# against a minimal Qt program that shows a main window of the same size (PlainWindow.cpp). The
# started program (StartupProgram.cpp) links what Zelta links and nothing of the benchmark's.
if(TARGET zelta_app)
  add_executable(startup_program StartupProgram.cpp)
  target_link_libraries(startup_program PRIVATE zelta_app)
  target_include_directories(startup_program PRIVATE "${PROJECT_SOURCE_DIR}")
  target_compile_definitions(startup_program PRIVATE ZELTA_PROGRAM="${ZELTA_BIN_DIR}/Zelta")
  zelta_compile_options(startup_program)
  set_target_properties(startup_program PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/benchmarks")
  add_executable(startup_plain_window PlainWindow.cpp)
  target_link_libraries(startup_plain_window PRIVATE Qt6::Widgets)
  target_include_directories(startup_plain_window PRIVATE "${PROJECT_SOURCE_DIR}")
  zelta_compile_options(startup_plain_window)
  set_target_properties(startup_plain_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/benchmarks")
  add_executable(startup_benchmarks StartupBenchmarks.cpp)
  target_link_libraries(startup_benchmarks PRIVATE zelta_platform_db benchmark::benchmark)
  target_compile_definitions(startup_benchmarks PRIVATE ZELTA_STARTUP_PROGRAM="$<TARGET_FILE:startup_program>"
                             ZELTA_REGSVR="$<TARGET_FILE:regsvr>" ZELTA_PELLOR10="$<TARGET_FILE:Pellor10>"
                             ZELTA_PLAIN_WINDOW="$<TARGET_FILE:startup_plain_window>")
  add_dependencies(startup_benchmarks apdata template_databases regsvr Pellor10 startup_program startup_plain_window)
  zelta_compile_options(startup_benchmarks)
  set_target_properties(startup_benchmarks PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/benchmarks")
endif()
