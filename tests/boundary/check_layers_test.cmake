# Runs check_layers.cmake on two small trees of three layers (base, plain; view; app), built
# with the project's own zet_library and zet_write_layer_inputs: a dirty one with one crossing
# of each kind, which must fail naming exactly those, and a clean one, which must pass.
# ZET_SOURCE_DIR: the project; WORK_DIR: a scratch folder; CXX_COMPILER, GENERATOR: the build's.
set(check ${ZET_SOURCE_DIR}/tests/boundary/check_layers.cmake)
file(REMOVE_RECURSE ${WORK_DIR})

function(write tree path text)
  file(WRITE ${WORK_DIR}/${tree}/${path} "${text}\n")
endfunction()

# The files both trees hold: includes of every form that stay within the rules.
function(write_common tree)
  write(${tree} CMakeLists.txt "cmake_minimum_required(VERSION 3.21)
project(scratch LANGUAGES CXX)
include(${ZET_SOURCE_DIR}/cmake/zet.cmake)
set(ZET_LAYERS base view app)
set(ZET_PLAIN_LAYERS base)
foreach(layer \${ZET_LAYERS})
  add_subdirectory(src/\${layer})
endforeach()
include(${ZET_SOURCE_DIR}/tests/boundary/layer_inputs.cmake)
zet_write_layer_inputs(\${CMAKE_BINARY_DIR}/layers.cmake)")
  write(${tree} src/base/number.h [[#pragma once
#include <sys/stat.h>
#include <vector>
// #include "app/window.h" is a comment, not an include
int Number();]])
  write(${tree} src/base/number.cpp [[#include "number.h"
int Number() { return 1; }]])
  write(${tree} src/base/parts/part.h [[#pragma once
#include "../number.h"
#include "base/number.h"]])
  write(${tree} src/view/state.h [[#pragma once
#include <base/number.h>]])
  write(${tree} src/view/state.cpp [[#include "state.h"
#include "../base/number.h"
int State() { return Number(); }]])
  write(${tree} src/view/picture_renderer.h [[#pragma once
#include <QPainter>
#include "state.h"]])
  write(${tree} src/view/picture_renderer.cpp [[#include "view/picture_renderer.h"
int Picture() { return 3; }]])
  write(${tree} src/view/CMakeLists.txt "zet_library(zet_view DEPS zet_base)")
  write(${tree} src/app/window.h [[#pragma once
#include <QWidget>
#include "view/picture_renderer.h"
#include "../view/state.h"]])
  write(${tree} src/app/window.cpp [[#include "window.h"
int Window() { return 4; }]])
  write(${tree} src/app/qt_prompter.cpp [[#include <QColorDialog>
#include <QFileDialog>]])
  write(${tree} src/app/CMakeLists.txt "zet_library(zet_app DEPS zet_view zet_base)")
endfunction()

# Configures the tree (which writes its layers.cmake) and runs the check on it.
function(check_tree tree outResult outText)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/${tree} -B ${WORK_DIR}/${tree}/build
                          -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
                  RESULT_VARIABLE configured OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "the ${tree} tree does not configure:\n${log}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR}/${tree}
                          -DLAYERS_FILE=${WORK_DIR}/${tree}/build/layers.cmake -P ${check}
                  RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${outResult} ${result} PARENT_SCOPE)
  set(${outText} "${text}" PARENT_SCOPE)
endfunction()

write_common(clean)
write(clean src/base/CMakeLists.txt "zet_library(zet_base)")
check_tree(clean result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the clean tree fails the check:\n${text}")
endif()

write_common(dirty)
# The link: base, the lowest layer, links view's library.
write(dirty src/base/CMakeLists.txt "zet_library(zet_base DEPS zet_view)")
# One crossing of each kind: the file written (with its one line), and what the check must say.
set(expected
    "src/base/quoted.cpp|#include \"view/state.h\"|includes the higher layer view"
    "src/base/angled.cpp|#include <view/state.h>|includes the higher layer view"
    "src/base/relative.cpp|#include \"../app/window.h\"|includes the higher layer app"
    "src/base/parts/nested.h|#include \"../../view/state.h\"|includes the higher layer view"
    "src/view/detour.cpp|#include \"base/../app/window.h\"|includes the higher layer app"
    "src/base/outside.cpp|#include \"../../tools/tool.h\"|includes a file outside src/"
    "src/base/qt.cpp|#include <QtCore/QString>|Qt header in a plain layer"
    "src/view/plain.cpp|#  include \"picture_renderer.h\"|Qt or a renderer in the plain view"
    "src/app/chooser.cpp|#include <QtPrintSupport/QPrintDialog>|a platform dialog outside the Prompter")
set(messages "src/base: zet_base links zet_view of the higher layer view"
             "src/extra: a folder that is not in ZET_LAYERS")
foreach(case ${expected})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 path)
  list(GET fields 1 line)
  list(GET fields 2 what)
  write(dirty ${path} "${line}")
  list(APPEND messages "${path}: ${what}: ${line}")
endforeach()
write(dirty src/extra/extra.h "#pragma once")
write(dirty tools/tool.h "#pragma once")
check_tree(dirty result text)
if(result EQUAL 0)
  message(FATAL_ERROR "the dirty tree passes the check:\n${text}")
endif()
set(missing "")
foreach(message ${messages})
  string(FIND "${text}" "${message}\n" at)
  if(at LESS 0)
    list(APPEND missing "${message}")
  endif()
endforeach()
# Nothing else is reported: the lines that name a file or folder are the expected ones.
string(REPLACE "\n" ";" lines "${text}")
set(reportedCount 0)
foreach(line ${lines})
  if(line MATCHES "^src/")
    math(EXPR reportedCount "${reportedCount} + 1")
  endif()
endforeach()
list(LENGTH messages expectedCount)
if(missing OR NOT reportedCount EQUAL expectedCount)
  string(REPLACE ";" "\n" missing "${missing}")
  message(FATAL_ERROR "the check missed:\n${missing}\nit said (${reportedCount} lines, "
                      "${expectedCount} expected):\n${text}")
endif()
