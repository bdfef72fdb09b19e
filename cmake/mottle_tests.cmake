# mottle_add_gtests(target [LABELS ...] [TIMEOUT seconds]): registers a GoogleTest executable
# with ctest. Natively each test case is a ctest test of its own. In a cross build every start
# goes through Wine, which costs far more than a test case, so the executable is one ctest test
# that runs all of its cases.
function(mottle_add_gtests target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS" ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    if(ARG_LABELS)
      set_property(TEST ${target} PROPERTY LABELS ${ARG_LABELS})
    endif()
    if(ARG_TIMEOUT)
      set_property(TEST ${target} PROPERTY TIMEOUT ${ARG_TIMEOUT})
    endif()
  elseif(ARG_TIMEOUT)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT})
  elseif(ARG_LABELS)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
