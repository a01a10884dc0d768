# Header sets: which headers of a library another target may include, and
# which only the library's own sources may.
#
# Most headers here sit beside their sources and are included by their path
# from a root the libraries share ("user/paint.h", "stripper/run.h"); giving
# a library that root would open every sibling's headers to it. A header set
# is instead a folder of the build tree holding, for each header of the set,
# a one-line header that includes the real one by its full path; a target's
# include path holds the set's folder and nothing else of the tree.
#
#   zeb_header_set(<target> <PUBLIC|PRIVATE|INTERFACE> ROOT <dir> HEADERS <header>...)
#
# Each <header> is a path from ROOT as sources include it, or a pattern of
# them ("user/*.h": the headers of a folder). A header is found at configure
# time; a pattern is looked at again by each build, so that a header added to
# the folder joins the set. The set's folder is the target's property
# ZEB_HEADER_SET_<PUBLIC|PRIVATE|INTERFACE>.
function(zeb_header_set target visibility)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "ROOT" "HEADERS")
  if(ARG_UNPARSED_ARGUMENTS OR NOT ARG_ROOT OR NOT ARG_HEADERS
     OR NOT visibility MATCHES "^(PUBLIC|PRIVATE|INTERFACE)$")
    message(FATAL_ERROR "zeb_header_set(${target} ${visibility} ...): wrong arguments")
  endif()
  cmake_path(ABSOLUTE_PATH ARG_ROOT BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
             NORMALIZE OUTPUT_VARIABLE root)
  string(TOLOWER ${visibility} kind)
  set(dir ${CMAKE_BINARY_DIR}/header_sets/${target}/${kind})

  set(headers "")
  foreach(header IN LISTS ARG_HEADERS)
    if(header MATCHES "[*?]")
      file(GLOB found CONFIGURE_DEPENDS RELATIVE ${root} ${root}/${header})
      list(APPEND headers ${found})
    elseif(EXISTS ${root}/${header})
      list(APPEND headers ${header})
    else()
      message(FATAL_ERROR "zeb_header_set(${target}): no header ${root}/${header}")
    endif()
  endforeach()

  # A header that left the set leaves its folder too, so that an older build
  # tree cannot still reach it.
  file(GLOB_RECURSE present RELATIVE ${dir} ${dir}/*)
  foreach(header IN LISTS present)
    if(NOT header IN_LIST headers)
      file(REMOVE ${dir}/${header})
    endif()
  endforeach()
  foreach(header IN LISTS headers)
    file(CONFIGURE OUTPUT ${dir}/${header}
         CONTENT "// ${header} of ${target} (cmake/header_sets.cmake)\n#include \"${root}/${header}\"\n")
  endforeach()

  target_include_directories(${target} ${visibility} ${dir})
  set_property(TARGET ${target} PROPERTY ZEB_HEADER_SET_${visibility} ${dir})
endfunction()
