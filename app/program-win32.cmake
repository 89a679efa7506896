# The Windows program: a GUI executable with its resources (artwork,
# version record, manifest), linked statically; packaging/ zips it.

set(QM_RES_OUT ${CMAKE_CURRENT_BINARY_DIR}/res)
# The .rc names the configured manifest by its full path: the template in
# res/ bears the same name.
set(QM_MANIFEST ${QM_RES_OUT}/quillmoss.manifest)
configure_file(${PROJECT_SOURCE_DIR}/res/quillmoss.manifest ${QM_MANIFEST} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/res/quillmoss.rc.in ${QM_RES_OUT}/quillmoss.rc @ONLY)

# One object for every executable that shows the window, so that the
# window tests load the same pictures, cursor and manifest.
add_library(qm_program_res OBJECT ${QM_RES_OUT}/quillmoss.rc)
target_include_directories(qm_program_res PRIVATE ${PROJECT_SOURCE_DIR}/res ${QM_VERSION_RC_DIR})
file(GLOB _art CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/*.bmp ${PROJECT_SOURCE_DIR}/res/*.ico
     ${PROJECT_SOURCE_DIR}/res/*.cur)
set_source_files_properties(${QM_RES_OUT}/quillmoss.rc PROPERTIES
  OBJECT_DEPENDS "${_art};${PROJECT_SOURCE_DIR}/res/art.rc;${QM_MANIFEST};${QM_VERSION_RC_DIR}/version.rc")

set_target_properties(quillmoss PROPERTIES WIN32_EXECUTABLE ON)
target_link_libraries(quillmoss PRIVATE qm_program_res qm_dll_search)
target_link_options(quillmoss PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
