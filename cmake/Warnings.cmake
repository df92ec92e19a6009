# Warnings are errors for our own targets; third-party headers come in as system includes.
function(mahjong_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 reports false positives from <string> inside coroutine bodies at -O3.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
