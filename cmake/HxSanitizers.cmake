# Address and undefined-behaviour sanitizers for the whole tree (a separate build folder).
if(HX_SANITIZE)
  set(hx_sanitize_flags -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${hx_sanitize_flags})
  add_link_options(${hx_sanitize_flags})
endif()
