# The browser build (scripts/web.sh build): the program compiled by emscripten, with the
# browser backend (src/device/web/) in place of the window and the script backends' start-up,
# no SDL2, no libpng and no cairo, the bundled data inside. Only
# what the page loads goes to ZIRE_WEB_OUT: index.html, zire.js, zire.wasm.
set(ZIRE_WEB_OUT "${CMAKE_SOURCE_DIR}/build-web" CACHE PATH "Folder of the page")
set(ZIRE_HOST_INCLUDE "/usr/include" CACHE PATH "Where Debian's gemmi and PEGTL headers are")

# gemmi and PEGTL are header libraries; the compiler sees them, and nothing else of the host's
# headers (the host's C library headers would stand in for emscripten's own).
set(ZIRE_WEB_INCLUDE "${CMAKE_BINARY_DIR}/include")
file(MAKE_DIRECTORY "${ZIRE_WEB_INCLUDE}")
foreach(library gemmi tao)
  if(NOT EXISTS "${ZIRE_HOST_INCLUDE}/${library}")
    message(FATAL_ERROR "${ZIRE_HOST_INCLUDE}/${library} is missing (gemmi-dev, tao-pegtl-dev)")
  endif()
  file(CREATE_LINK "${ZIRE_HOST_INCLUDE}/${library}" "${ZIRE_WEB_INCLUDE}/${library}" SYMBOLIC)
endforeach()

# Exceptions carry gemmi's and PEGTL's errors, and the program's own end of input.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(ZIRE_WEB_SOURCES)
foreach(folder device device/headless device/web ui settings model view render report editor
               options postscript tools export export/web shell)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  list(APPEND ZIRE_WEB_SOURCES ${sources})
endforeach()
# The desktop's entries, its PNG writer (libpng) and the loader of the picture painter (a module
# that links cairo): the browser has its own entry, the page's canvas makes the PNG files, and
# export/web/ says that pictures are exported by the desktop program.
list(REMOVE_ITEM ZIRE_WEB_SOURCES ${CMAKE_SOURCE_DIR}/src/shell/main.cpp
     ${CMAKE_SOURCE_DIR}/src/shell/main_front.cpp ${CMAKE_SOURCE_DIR}/src/device/screenshot.cpp
     ${CMAKE_SOURCE_DIR}/src/export/painter_module.cpp)

list(REMOVE_ITEM ZIRE_WEB_SOURCES ${ZIRE_GEMMI_SOURCES})
add_library(zire_web_gemmi OBJECT ${ZIRE_GEMMI_SOURCES})
set_target_properties(zire_web_gemmi PROPERTIES CXX_STANDARD 17)

add_executable(zire ${ZIRE_WEB_SOURCES} $<TARGET_OBJECTS:zire_web_gemmi>)
foreach(target zire zire_web_gemmi)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_include_directories(${target} SYSTEM PRIVATE ${ZIRE_WEB_INCLUDE})
  target_compile_definitions(${target} PRIVATE ZIRE_DATA_DIR="/data")
endforeach()
set_target_properties(zire PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${ZIRE_WEB_OUT}")
target_link_options(zire PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web -sFORCE_FILESYSTEM -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_zire_web_event,_zire_web_file"
  "-sEXPORTED_RUNTIME_METHODS=FS,IDBFS,callMain,ccall,addRunDependency,removeRunDependency"
  -sINVOKE_RUN=0
  "--embed-file=${CMAKE_SOURCE_DIR}/data@/data")
file(GLOB_RECURSE ZIRE_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set_property(TARGET zire APPEND PROPERTY LINK_DEPENDS ${ZIRE_DATA_FILES})

# The page beside the program.
add_custom_command(OUTPUT "${ZIRE_WEB_OUT}/index.html"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/index.html" "${ZIRE_WEB_OUT}/index.html"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/index.html")
add_custom_target(zire_page ALL DEPENDS "${ZIRE_WEB_OUT}/index.html")
