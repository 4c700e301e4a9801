# The whole road of a map through the five real programs, under Xvfb.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME endtoend_road
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/xvfb/endtoend_test.py ${CMAKE_BINARY_DIR})
  set_tests_properties(endtoend_road PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()
