# The browser build: the libraries come from the cache scripts/build-web.sh fills (built for
# WebAssembly from Debian's sources), the header-only ones from the machine's own packages.
if(NOT VELMORA_WEB_LIBS)
  if(DEFINED ENV{VELMORA_WEB_CACHE})
    set(velmora_web_cache "$ENV{VELMORA_WEB_CACHE}")
  else()
    set(velmora_web_cache "$ENV{HOME}/.cache/velmora-web")
  endif()
  set(VELMORA_WEB_LIBS "${velmora_web_cache}/current" CACHE PATH "The WebAssembly libraries scripts/build-web.sh built")
endif()
if(NOT EXISTS "${VELMORA_WEB_LIBS}/.complete")
  message(FATAL_ERROR "no WebAssembly libraries in ${VELMORA_WEB_LIBS}: run scripts/build-web.sh, which builds them once")
endif()
list(APPEND CMAKE_PREFIX_PATH "${VELMORA_WEB_LIBS}")
# Emscripten's system folder has an SDL2 package of its own, which would fetch its port: ours first.
foreach(pkg SDL2 SDL2_mixer SDL2_ttf SDL2_image box2d freetype)
  set(${pkg}_DIR "${VELMORA_WEB_LIBS}/lib/cmake/${pkg}" CACHE PATH "" FORCE)
endforeach()
list(APPEND CMAKE_FIND_ROOT_PATH "${VELMORA_WEB_LIBS}")
set(VELMORA_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Folder of the page (velmora.html, .js, .wasm, .data)")

# nlohmann-json and CLI11 are headers only: the machine's copies serve, seen through a folder
# that holds nothing else (all of /usr/include would shadow the WebAssembly system headers).
set(velmora_host_include "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${velmora_host_include}")
foreach(dir nlohmann CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${velmora_host_include}/${dir}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${velmora_host_include}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${velmora_host_include}")

# Data files that fail to parse are caught and reported, as on the desktop.
add_compile_options(-fexceptions)
include_directories(SYSTEM "${CMAKE_CURRENT_LIST_DIR}/include")
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions)

# SDL2 and its companions, built static only, name their targets NAME::NAME-static; the engine
# links NAME::NAME on both builds.
function(velmora_web_static_targets)
  foreach(lib SDL2 SDL2_mixer SDL2_ttf SDL2_image)
    if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
      add_library(${lib}::${lib} INTERFACE IMPORTED)
      target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
    endif()
  endforeach()
  # FreeType reads compressed fonts with zlib; its static library does not say so.
  target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE "${VELMORA_WEB_LIBS}/lib/libz.a")
endfunction()
