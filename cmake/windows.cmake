# The 32-bit Windows build: where the MinGW runtime DLLs are, and, when cross-compiling, the Wine wrapper
# that ctest runs every test program through.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_dw2-1.dll
                OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                OUTPUT_VARIABLE libwinpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CALCULATRICE_DLL_EXECUTION ${libstdcxx} ${libgcc} ${libwinpthread})
foreach(dll IN LISTS CALCULATRICE_DLL_EXECUTION)
    if(NOT IS_ABSOLUTE "${dll}" OR NOT EXISTS "${dll}")
        message(FATAL_ERROR "MinGW runtime DLL not found: ${dll}")
    endif()
endforeach()

# GCC 12 for 32-bit targets warns of overlapping or out-of-bounds copies inside its own std::string and
# std::vector code where there are none (its bugs 105329 and 107852); the native build keeps both warnings.
add_compile_options(-Wno-restrict -Wno-array-bounds)

# Tests share the one registry of the current user: those that write it run one at a time.
set(CALCULATRICE_VERROU_REGISTRE RESOURCE_LOCK registre)

find_program(CALCULATRICE_DLLTOOL NAMES ${CMAKE_DLLTOOL} i686-w64-mingw32-dlltool REQUIRED)

# PROJ's database from the cross-built PROJ, the NTF grid and the EGM96 geoid from Debian's proj-data: the
# conversion library finds them beside itself.
find_file(CALCULATRICE_PROJ_DB proj.db PATHS ${CALCULATRICE_WINDOWS_PREFIX}/share/proj
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(CALCULATRICE_GRILLE_NTF ntf_r93.gsb PATHS /usr/share/proj NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(CALCULATRICE_GEOIDE egm96_15.gtx PATHS /usr/share/proj NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# The demo country made by the Linux build's country builder: the installer's demo, and the reference of the
# Windows builder's check.
set(CALCULATRICE_DEMO "${PROJECT_SOURCE_DIR}/build/demo" CACHE PATH
    "Folder of the demo country (LUX.ctp and its tiles) made by the Linux build")

if(CMAKE_CROSSCOMPILING)
    find_program(WINE_PROGRAMME wine REQUIRED)
    get_target_property(qtcore_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
    if(NOT qtcore_dll)
        get_target_property(qtcore_dll Qt6::Core LOCATION)
    endif()
    get_filename_component(qt_bin "${qtcore_dll}" DIRECTORY)
    set(chemins "")
    # The folders of Qt's and the runtime's DLLs, and the conversion library's, for the programs linked to it.
    set(dossiers ${qt_bin} ${CMAKE_BINARY_DIR}/converter)
    foreach(dll IN LISTS CALCULATRICE_DLL_EXECUTION)
        get_filename_component(dll "${dll}" REALPATH)
        get_filename_component(dossier "${dll}" DIRECTORY)
        list(APPEND dossiers "${dossier}")
    endforeach()
    foreach(dossier IN LISTS dossiers)
        string(REPLACE "/" "\\" dossier "Z:${dossier}")
        list(APPEND chemins "${dossier}")
    endforeach()
    list(REMOVE_DUPLICATES chemins)
    set(CALCULATRICE_WINEPATH "${chemins}")
    set(CALCULATRICE_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine.sh.in ${CMAKE_BINARY_DIR}/wine.sh @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine.sh)
endif()
