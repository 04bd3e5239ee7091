# hx_add_module(<target> OUTPUT_NAME <name> SOURCES ... [LIBS ...] [STATION])
# A sibling module: the loadable file lib<name>.so that the station opens with QLibrary from
# the application directory. It links the module interfaces; with STATION it links the
# station library instead (for engine or model-library code), found beside the module at
# run time ($ORIGIN), so the process holds one copy of the station's code and singletons.
# Every symbol must resolve at link time.
function(hx_add_module target)
  cmake_parse_arguments(M "STATION" "OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${M_SOURCES})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${M_OUTPUT_NAME}
    PREFIX "lib"
    AUTOMOC ON)
  if(M_STATION)
    target_link_libraries(${target} PRIVATE hxapp)
    set_target_properties(${target} PROPERTIES BUILD_RPATH "\$ORIGIN" INSTALL_RPATH "\$ORIGIN")
  else()
    target_link_libraries(${target} PRIVATE hxinterfaces)
  endif()
  target_link_libraries(${target} PRIVATE ${M_LIBS} hx_warnings)
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()
