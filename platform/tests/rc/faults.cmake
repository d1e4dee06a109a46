# Scripts with a fault stop the resource compiler with the file, the line
# and what was expected, and a non-zero exit status.
foreach(case
    "missing_comma|missing_comma.rc:8: expected ',', found 11"
    "unknown_style|unknown_style.rc:9: expected a number, found 'WS_BOGUS'"
    "unclosed_block|unclosed_block.rc:7: expected END, found the end of the script"
    "missing_include|missing_include.rc:3: cannot find the include file no_such_ids.h"
    "long_string|long_string.rc:6: expected a string of at most 255 characters"
    "bad_row|bad_row.grid:6: expected a row of 4 pixels, found 3"
    "bad_accelerator|bad_accelerator.rc:5: expected VIRTKEY, ASCII, NOINVERT, SHIFT, CONTROL or ALT, found 'CTRL'"
    "missing_endif|missing_endif.rc:6: expected #endif"
    "no_windows_h|no_windows_h.rc:4: expected WS_POPUP to be defined: the script needs #include <windows.h>"
    "missing_picture|missing_picture.rc:3: cannot find the file no_such_strip.grid")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 expected)
  add_test(NAME rc_fault_${name}
           COMMAND ${CMAKE_COMMAND} -DRC=$<TARGET_FILE:vantrel_rc>
                   -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/${name}.rc
                   -DINCLUDE=${PROJECT_SOURCE_DIR}/platform/include
                   -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/rc_fault_${name}.cpp
                   "-DEXPECTED=${expected}"
                   -P ${CMAKE_CURRENT_LIST_DIR}/expect_fault.cmake)
  set_tests_properties(rc_fault_${name} PROPERTIES TIMEOUT 60)
endforeach()
