# Run by cpack twice, so that the package is the same whatever the umask of
# whoever builds it: on the staged files (CPACK_TEMPORARY_DIRECTORY), every
# folder 755, as Debian wants; on the finished package (CPACK_PACKAGE_FILES),
# each member of its ar archive 644, where CPack writes the mode its own
# temporary file had.
if(CPACK_PACKAGE_FILES)
  foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    # Each member: a 60-byte header (name 16, date 12, owner 6, group 6,
    # mode 8, size 10, end 2), then its bytes, padded to an even length.
    file(SIZE "${deb}" total)
    set(at 8)
    while(at LESS total)
      file(READ "${deb}" header OFFSET ${at} LIMIT 60)
      string(SUBSTRING "${header}" 48 10 size)
      string(STRIP "${size}" size)
      math(EXPR mode_at "${at} + 40")
      execute_process(COMMAND sh -c "printf '100644  ' | dd of=\"$1\" bs=1 seek=$2 conv=notrunc status=none"
        sh "${deb}" ${mode_at} COMMAND_ERROR_IS_FATAL ANY)
      math(EXPR at "${at} + 60 + ${size} + ${size} % 2")
    endwhile()
  endforeach()
else()
  file(GLOB_RECURSE _folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
  foreach(folder IN LISTS _folders)
    if(IS_DIRECTORY "${folder}")
      file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()
endif()
