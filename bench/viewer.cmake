# The viewer's benchmarks: a page turn on the headless backend.
add_executable(viewer_bench viewer_paging_bench.cpp)
target_link_libraries(viewer_bench PRIVATE viewer_lib samples toolkit_headless benchmark::benchmark)
