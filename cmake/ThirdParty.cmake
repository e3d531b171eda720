# The libraries of the file formats the program writes, in one place:
# vosk::dxflib (DXF) and vosk::xlsxwriter (Excel workbooks), and zlib
# (vosk::zlib), which the workbook library packs with and the tests read
# back with. The host build takes the system's through pkg-config. A
# MinGW-w64 build takes the static ones packaging/windows/build_libs.sh
# built into the prefix given as -DVOSK_MINGW_LIBS=PREFIX, never the host's,
# and Debian's static MinGW zlib (libz-mingw-w64-dev): no DLL beside the
# programs. They are imported static libraries there, so the linker is given
# zlib after the workbook library that needs it.
if(MINGW)
  if(NOT VOSK_MINGW_LIBS)
    message(FATAL_ERROR "the Windows build needs -DVOSK_MINGW_LIBS=PREFIX: packaging/windows/build_libs.sh --prefix")
  endif()
  if(NOT EXISTS "${VOSK_MINGW_LIBS}/.complete")
    message(FATAL_ERROR "${VOSK_MINGW_LIBS} holds no finished build: run packaging/windows/build_libs.sh")
  endif()

  # vosk::NAME from the static library FILE in FOLDER, its headers in
  # INCLUDE, needing DEPENDS.
  function(vosk_static_library name file folder include)
    find_library(VOSK_${name}_LIBRARY NAMES ${file} PATHS ${folder} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    add_library(vosk::${name} STATIC IMPORTED GLOBAL)
    set_target_properties(vosk::${name} PROPERTIES IMPORTED_LOCATION ${VOSK_${name}_LIBRARY}
                                                   INTERFACE_INCLUDE_DIRECTORIES ${include}
                                                   INTERFACE_LINK_LIBRARIES "${ARGN}")
  endfunction()
  find_path(VOSK_ZLIB_INCLUDE zlib.h REQUIRED)
  find_library(VOSK_ZLIB_STATIC NAMES libz.a REQUIRED)
  get_filename_component(zlib_folder ${VOSK_ZLIB_STATIC} DIRECTORY)
  vosk_static_library(zlib libz.a ${zlib_folder} ${VOSK_ZLIB_INCLUDE})
  vosk_static_library(dxflib libdxflib.a ${VOSK_MINGW_LIBS}/lib ${VOSK_MINGW_LIBS}/include/dxflib)
  vosk_static_library(xlsxwriter libxlsxwriter.a ${VOSK_MINGW_LIBS}/lib ${VOSK_MINGW_LIBS}/include vosk::zlib)
else()
  find_package(PkgConfig REQUIRED)
  # vosk::NAME from pkg-config module MODULE.
  function(vosk_third_party name module)
    pkg_check_modules(VOSK_${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
    add_library(vosk::${name} ALIAS PkgConfig::VOSK_${name})
  endfunction()
  vosk_third_party(zlib zlib)
  vosk_third_party(xlsxwriter xlsxwriter)
  # Debian's dxflib has its shared library in the -dev package alone, which
  # the package must not depend on: its static one is linked in.
  pkg_check_modules(VOSK_dxflib_pc REQUIRED dxflib)
  find_library(VOSK_DXFLIB_STATIC NAMES libdxflib.a HINTS ${VOSK_dxflib_pc_LIBRARY_DIRS} REQUIRED)
  add_library(vosk::dxflib STATIC IMPORTED GLOBAL)
  set_target_properties(vosk::dxflib PROPERTIES IMPORTED_LOCATION ${VOSK_DXFLIB_STATIC}
                                                INTERFACE_INCLUDE_DIRECTORIES "${VOSK_dxflib_pc_INCLUDE_DIRS}")
endif()
