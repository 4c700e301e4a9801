# The editor's benchmarks: the full standard redraw on the headless backend.
# Idle processor use of the real editor is measured by idle_cpu.py, run in a
# folder with a scenario: bench/idle_cpu.py build/editor/fieldplan scen.dat
add_executable(editor_bench editor_redraw_bench.cpp)
target_link_libraries(editor_bench PRIVATE editor_lib samples toolkit_headless benchmark::benchmark)

# Fills, a paste and the history's memory (paint_bench), and the processor
# time per motion of a Ctrl drag in the real window at scale 4
# (paint_cost.py, run under Xvfb: bench/paint_cost.py build).
add_executable(paint_bench paint_bench.cpp)
target_link_libraries(paint_bench PRIVATE editor_lib toolkit_headless benchmark::benchmark)

# SAVE written in place against SAVE by replacing the whole file.
add_executable(save_bench save_bench.cpp)
target_link_libraries(save_bench PRIVATE formats samples benchmark::benchmark)

# The recovery journal on against off: processor time per edit, per paint
# motion of a Ctrl drag and per pointer motion (run it in a folder on the
# disk journals would live on).
add_executable(journal_bench journal_bench.cpp)
target_link_libraries(journal_bench PRIVATE editor_lib samples toolkit_headless benchmark::benchmark)
