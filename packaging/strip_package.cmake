# Run by CPack on the tree it installed for a package: strips the program as Debian's dh_strip
# does, leaving out the sections that only the build needed (.comment, .note) and the symbols a
# program does not need to run.
if(NOT CPACK_VQ_STRIP)
    return() # no strip tool: packed as built
endif()
file(GLOB_RECURSE vq_programs
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/${CPACK_VQ_STRIPPED_PROGRAM}")
if(NOT vq_programs)
    message(FATAL_ERROR "strip_package.cmake: no ${CPACK_VQ_STRIPPED_PROGRAM} under "
                        "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program IN LISTS vq_programs)
    execute_process(COMMAND "${CPACK_VQ_STRIP}" --remove-section=.comment --remove-section=.note
                            --strip-unneeded "${program}"
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
