# Checks the cross-built program and tool from the Linux side: 32-bit
# executables (the program for the GUI, the tool for the console) that
# import only DLLs on the system's KnownDLLs list, which are always taken
# from the system folder, so none can be planted beside them; comctl32 is
# the one exception, since the manifest takes it from the side-by-side
# store. And the zip that carries both with the read-me and licence.
#   cmake -DOBJDUMP=... -DEXE=... -DTOOL=... -DZIP=... -DWORK=... -P check_exe_win32.cmake
cmake_minimum_required(VERSION 3.25)
# KnownDLLs that Windows 7 to 11 all list, and comctl32.
set(system kernel32.dll user32.dll gdi32.dll shell32.dll ole32.dll oleaut32.dll advapi32.dll msvcrt.dll
    comctl32.dll)

# check_pe(FILE SUBSYSTEM NEEDED...): PE32, the subsystem (2 GUI, 3
# console), system DLLs only, and each NEEDED among them.
function(check_pe file subsystem)
  get_filename_component(name ${file} NAME)
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "objdump failed on ${file}")
  endif()
  if(NOT out MATCHES "Magic[ \t]+010b")
    message(SEND_ERROR "${name} is not a 32-bit (PE32) executable")
  endif()
  if(NOT out MATCHES "Subsystem[ \t]+0000000${subsystem}")
    message(SEND_ERROR "${name} is not for subsystem ${subsystem}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${out}")
  set(imports)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "DLL Name: *" "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll)
    list(APPEND imports ${dll})
    if(NOT dll IN_LIST system)
      message(SEND_ERROR "${name} imports ${dll}, which is not a KnownDLL: one beside the program would load")
    endif()
  endforeach()
  foreach(needed IN LISTS ARGN)
    if(NOT needed IN_LIST imports)
      message(SEND_ERROR "${name} does not import ${needed}")
    endif()
  endforeach()
  message(STATUS "${name} imports: ${imports}")
endfunction()

check_pe(${EXE} 2 kernel32.dll user32.dll comctl32.dll)
check_pe(${TOOL} 3 kernel32.dll shell32.dll)

# The zip: one folder with the program, the tool, the read-me and the licence.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "cannot unpack ${ZIP}")
endif()
file(GLOB_RECURSE files RELATIVE ${WORK} ${WORK}/*)
list(SORT files)
get_filename_component(folder ${ZIP} NAME_WLE)
set(want ${folder}/LICENSE.txt ${folder}/README.txt ${folder}/quillmoss-run.exe ${folder}/quillmoss.exe)
if(NOT files STREQUAL want)
  message(SEND_ERROR "zip holds [${files}], expected [${want}]")
else()
  foreach(built ${EXE} ${TOOL})
    get_filename_component(name ${built} NAME)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${built} ${WORK}/${folder}/${name} RESULT_VARIABLE rc)
    if(rc)
      message(SEND_ERROR "${name} in the zip is not the built one")
    endif()
  endforeach()
  file(READ ${WORK}/${folder}/LICENSE.txt licence)
  if(NOT licence MATCHES "Copyright \\(c\\) 2026 the Quillmoss developers")
    message(SEND_ERROR "LICENSE.txt lacks the copyright line")
  endif()
endif()
