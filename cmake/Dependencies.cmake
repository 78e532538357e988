# Every third-party library comes from Debian's packages (tools/install-deps).
# Each is wrapped in one interface target named dep::<name>, so layers state
# exactly what they link.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(LUA52 REQUIRED IMPORTED_TARGET lua5.2)
pkg_check_modules(LUABIND REQUIRED IMPORTED_TARGET luabind)
add_library(dep_lua INTERFACE)
# Debian's luabind is built with LUABIND_USE_CXX11 but its headers do not say
# so; without the define every def/class_ fails to link.
target_compile_definitions(dep_lua INTERFACE
  LUABIND_USE_CXX11 BOOST_BIND_GLOBAL_PLACEHOLDERS LUA_COMPAT_ALL)
target_link_libraries(dep_lua INTERFACE PkgConfig::LUABIND PkgConfig::LUA52)
add_library(dep::lua ALIAS dep_lua)

find_package(log4cplus CONFIG REQUIRED)
add_library(dep_log4cplus INTERFACE)
target_link_libraries(dep_log4cplus INTERFACE log4cplus::log4cplus)
add_library(dep::log4cplus ALIAS dep_log4cplus)

find_package(ZLIB REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
add_library(dep_zip INTERFACE)
target_link_libraries(dep_zip INTERFACE PkgConfig::MINIZIP ZLIB::ZLIB)
add_library(dep::zip ALIAS dep_zip)

find_package(pugixml CONFIG REQUIRED)
add_library(dep_pugixml INTERFACE)
target_link_libraries(dep_pugixml INTERFACE pugixml::pugixml)
add_library(dep::pugixml ALIAS dep_pugixml)

find_package(box2d CONFIG REQUIRED)
add_library(dep_box2d INTERFACE)
target_link_libraries(dep_box2d INTERFACE box2d::box2d)
add_library(dep::box2d ALIAS dep_box2d)

pkg_check_modules(THEORA REQUIRED IMPORTED_TARGET theoradec ogg)
add_library(dep_theora INTERFACE)
target_link_libraries(dep_theora INTERFACE PkgConfig::THEORA)
add_library(dep::theora ALIAS dep_theora)

# The encoder, for our movie tool and for tests that make their own movies.
pkg_check_modules(THEORAENC REQUIRED IMPORTED_TARGET theoraenc ogg)
add_library(dep_theoraenc INTERFACE)
target_link_libraries(dep_theoraenc INTERFACE PkgConfig::THEORAENC)
add_library(dep::theoraenc ALIAS dep_theoraenc)

find_package(SDL2 CONFIG REQUIRED)
# Xlib: the window's real size under X (platform/X11Geometry.h).
find_package(X11 REQUIRED)
add_library(dep_sdl2 INTERFACE)
target_link_libraries(dep_sdl2 INTERFACE SDL2::SDL2 X11::X11)
add_library(dep::sdl2 ALIAS dep_sdl2)

set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
add_library(dep_gl INTERFACE)
target_link_libraries(dep_gl INTERFACE OpenGL::OpenGL OpenGL::EGL)
add_library(dep::gl ALIAS dep_gl)

pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
add_library(dep_audio INTERFACE)
target_link_libraries(dep_audio INTERFACE PkgConfig::OPENAL PkgConfig::SNDFILE Threads::Threads)
add_library(dep::audio ALIAS dep_audio)

# libstb already contains the implementations: never define the
# *_IMPLEMENTATION macros in our sources.
find_library(STB_LIBRARY stb REQUIRED)
add_library(dep_stb INTERFACE)
target_include_directories(dep_stb SYSTEM INTERFACE /usr/include/stb)
target_link_libraries(dep_stb INTERFACE ${STB_LIBRARY})
add_library(dep::stb ALIAS dep_stb)

# FreeImage reads DDS textures (compressed blocks and all).
find_path(FREEIMAGE_INCLUDE_DIR FreeImage.h REQUIRED)
find_library(FREEIMAGE_LIBRARY freeimage REQUIRED)
add_library(dep_freeimage INTERFACE)
target_include_directories(dep_freeimage SYSTEM INTERFACE ${FREEIMAGE_INCLUDE_DIR})
target_link_libraries(dep_freeimage INTERFACE ${FREEIMAGE_LIBRARY})
add_library(dep::freeimage ALIAS dep_freeimage)

# libsquish compresses the demo's DDS texture in tools/artgen.
find_path(SQUISH_INCLUDE_DIR squish.h REQUIRED)
find_library(SQUISH_LIBRARY squish REQUIRED)
add_library(dep_squish INTERFACE)
target_include_directories(dep_squish SYSTEM INTERFACE ${SQUISH_INCLUDE_DIR})
target_link_libraries(dep_squish INTERFACE ${SQUISH_LIBRARY})
add_library(dep::squish ALIAS dep_squish)

if(VELLMOOR_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VELLMOOR_BENCH)
  find_package(benchmark REQUIRED)
endif()
