# The kit's benchmarks: drawing and showing the screen. The idle processor
# figure of a program waiting for input is measured by idle_cpu.py.
include_guard(GLOBAL)

add_executable(toolkit_bench toolkit_bench.cpp)
target_link_libraries(toolkit_bench PRIVATE toolkit_headless benchmark::benchmark_main)

# The real window's present, run under Xvfb by screen_cost.py (which also
# measures the editor's cost per pointer motion and per plane switch).
add_executable(present_bench present_bench.cpp)
target_link_libraries(present_bench PRIVATE toolkit_window benchmark::benchmark_main)
