# Runs test programs with HOME set to a folder that stays empty only if none
# of them writes below the invoking user's home (they must use their own).
# -DWATCHED=<folder> -DPROGRAMS=<program;...>
file(REMOVE_RECURSE "${WATCHED}")
file(MAKE_DIRECTORY "${WATCHED}")
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${WATCHED} ${program}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${program} failed (${rc}): ${errors}")
  endif()
endforeach()
file(GLOB_RECURSE left LIST_DIRECTORIES true "${WATCHED}/*")
if(left)
  message(FATAL_ERROR "written below HOME: ${left}")
endif()
