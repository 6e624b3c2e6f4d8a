# The game data built a second time, by a builder compiled with another
# compiler (clang++ beside g++, or g++ beside clang++) at another
# optimisation level, must match the build's own game directory byte for
# byte: file for file, none missing, none extra.
#   cmake -DSOURCE=DIR -DFOLDER=DIR -DGAME=DIR -DCOMPILER=PATH -P builder_second_compiler.cmake
# FOLDER keeps the second build between runs, so a run after a small change
# only compiles what changed.
foreach(name SOURCE FOLDER GAME COMPILER)
  if(NOT DEFINED ${name} OR "${${name}}" STREQUAL "")
    message(FATAL_ERROR "builder_second_compiler.cmake: ${name} is not given")
  endif()
endforeach()
if(NOT EXISTS "${GAME}/paleta.pal")
  message(FATAL_ERROR "${GAME} holds no built game directory")
endif()

# -O0 here against the build's -O2: a difference of flags shows up as well
# as one of compilers. Only the builder is built, without the tests.
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${FOLDER}/build -DCMAKE_CXX_COMPILER=${COMPILER}
          -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O0 -DMORVANE_TESTS=OFF -DMORVANE_SANITIZE=OFF
          -DMORVANE_WERROR=OFF
  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring the second builder with ${COMPILER} failed:\n${out}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${FOLDER}/build --target mkgame -j2
  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building the second builder with ${COMPILER} failed:\n${out}")
endif()

set(second ${FOLDER}/game)
file(REMOVE_RECURSE ${second})
execute_process(
  COMMAND ${FOLDER}/build/tools/mkgame ${second}
  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the second builder failed:\n${out}")
endif()

file(GLOB_RECURSE first_files LIST_DIRECTORIES true RELATIVE ${GAME} ${GAME}/*)
file(GLOB_RECURSE second_files LIST_DIRECTORIES true RELATIVE ${second} ${second}/*)
list(SORT first_files)
set(problems "")
set(count 0)
foreach(name IN LISTS first_files)
  if(NOT EXISTS ${second}/${name})
    string(APPEND problems "  ${name}: made by the build only\n")
    continue()
  endif()
  if(IS_DIRECTORY ${GAME}/${name} OR IS_DIRECTORY ${second}/${name})
    if(NOT IS_DIRECTORY ${GAME}/${name} OR NOT IS_DIRECTORY ${second}/${name})
      string(APPEND problems "  ${name}: a folder in one, a file in the other\n")
    endif()
    continue()
  endif()
  math(EXPR count "${count} + 1")
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${GAME}/${name} ${second}/${name}
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    string(APPEND problems "  ${name}: different bytes\n")
  endif()
endforeach()
foreach(name IN LISTS second_files)
  if(NOT EXISTS ${GAME}/${name})
    string(APPEND problems "  ${name}: made by the second builder only\n")
  endif()
endforeach()
if(count LESS 100)
  string(APPEND problems "  only ${count} files in ${GAME}\n")
endif()
if(NOT problems STREQUAL "")
  message(FATAL_ERROR "the builder compiled with ${COMPILER} -O0 made other game data than the build's:\n${problems}")
endif()
message(STATUS "${count} files of the game directory are the same with ${COMPILER} -O0")
