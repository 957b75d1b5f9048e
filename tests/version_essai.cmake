# Windows test libraries: a version resource MAJOR.MINOR.PATCH.0 in place of the POSIX file name's version,
# and exports under their plain names whatever their calling convention.
function(version_essai cible version)
    string(REPLACE "." ";" parties "${version}")
    list(GET parties 0 VERSION_MAJEURE)
    list(GET parties 1 VERSION_MINEURE)
    list(GET parties 2 VERSION_CORRECTIVE)
    configure_file(${PROJECT_SOURCE_DIR}/tests/version_essai.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${cible}.rc @ONLY)
    target_sources(${cible} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${cible}.rc)
endfunction()
