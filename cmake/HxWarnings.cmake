# One interface target carries the warning flags; every target of the project links it.
add_library(hx_warnings INTERFACE)
target_compile_options(hx_warnings INTERFACE -Wall -Wextra)
if(HX_WERROR)
  target_compile_options(hx_warnings INTERFACE -Werror)
endif()
