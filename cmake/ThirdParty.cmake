# The libraries of the file formats the program writes, in one place:
# vosk::dxflib (DXF) and vosk::xlsxwriter (Excel workbooks), and zlib
# (vosk::zlib), which the workbook library packs with and the tests read
# back with. The host build takes the system's through pkg-config; a
# MinGW-w64 build takes the static ones packaging/windows/build_libs.sh
# built into the prefix given as -DVOSK_MINGW_LIBS=PREFIX (its
# lib/pkgconfig), never the host's, and Debian's static MinGW zlib
# (libz-mingw-w64-dev): no DLL beside the programs.
find_package(PkgConfig REQUIRED)

if(MINGW)
  if(NOT VOSK_MINGW_LIBS)
    message(FATAL_ERROR "the Windows build needs -DVOSK_MINGW_LIBS=PREFIX: packaging/windows/build_libs.sh --prefix")
  endif()
  if(NOT EXISTS "${VOSK_MINGW_LIBS}/.complete")
    message(FATAL_ERROR "${VOSK_MINGW_LIBS} holds no finished build: run packaging/windows/build_libs.sh")
  endif()
  set(ENV{PKG_CONFIG_LIBDIR} "${VOSK_MINGW_LIBS}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
  # The prefix is a root of its own: the toolchain's roots would otherwise
  # be put in front of its paths.
  list(APPEND CMAKE_FIND_ROOT_PATH "${VOSK_MINGW_LIBS}")
endif()

# vosk::NAME from pkg-config module MODULE.
function(vosk_third_party name module)
  pkg_check_modules(VOSK_${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  add_library(vosk::${name} ALIAS PkgConfig::VOSK_${name})
endfunction()

if(MINGW)
  find_library(VOSK_ZLIB_STATIC NAMES libz.a REQUIRED)
  find_path(VOSK_ZLIB_INCLUDE zlib.h REQUIRED)
  add_library(vosk_zlib INTERFACE)
  target_link_libraries(vosk_zlib INTERFACE ${VOSK_ZLIB_STATIC})
  target_include_directories(vosk_zlib SYSTEM INTERFACE ${VOSK_ZLIB_INCLUDE})
  add_library(vosk::zlib ALIAS vosk_zlib)
else()
  vosk_third_party(zlib zlib)
endif()

vosk_third_party(dxflib dxflib)
vosk_third_party(xlsxwriter xlsxwriter)
if(MINGW)
  # Static: zlib after the library that needs it.
  target_link_libraries(PkgConfig::VOSK_xlsxwriter INTERFACE vosk_zlib)
endif()
