# Debug sections are compressed: the test programs each carry the station's parts, and
# uncompressed they fill several gigabytes per build folder.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-gz HX_HAVE_COMPRESSED_DEBUG)
if(HX_HAVE_COMPRESSED_DEBUG)
  add_compile_options(-gz)
  add_link_options(-gz)
endif()
