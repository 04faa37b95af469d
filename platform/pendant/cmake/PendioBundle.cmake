# pendio_add_bundle(<target> NAME <bundle> [MANIFEST <file>])
#   Makes the shared library <target> a bundle: defines US_BUNDLE_NAME=<bundle> for its sources and,
#   after each link, appends a zip archive holding "<bundle>/" and "<bundle>/manifest.json".
#   The manifest defaults to {"bundle.symbolic_name": "${ProjectName}", "bundle.activator": true};
#   MANIFEST replaces it (tests use that for broken bundles).
function(pendio_add_bundle target)
  cmake_parse_arguments(B "" "NAME;MANIFEST" "" ${ARGN})
  if(NOT B_NAME)
    message(FATAL_ERROR "pendio_add_bundle(${target}): NAME is required")
  endif()
  set(stage ${CMAKE_CURRENT_BINARY_DIR}/${target}_bundle)
  set(manifest ${stage}/${B_NAME}/manifest.json)
  if(B_MANIFEST)
    configure_file(${B_MANIFEST} ${manifest} COPYONLY)
  else()
    # The placeholder stays unexpanded in the file.
    file(CONFIGURE OUTPUT ${manifest}
         CONTENT "{\n  \"bundle.symbolic_name\": \"\${ProjectName}\",\n  \"bundle.activator\": true\n}\n"
         @ONLY)
  endif()
  set(archive ${stage}/${B_NAME}.zip)
  add_custom_command(OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${archive}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${archive} --format=zip ${B_NAME}
    DEPENDS ${manifest}
    WORKING_DIRECTORY ${stage}
    COMMENT "Bundle archive of ${B_NAME}"
    VERBATIM)
  add_custom_target(${target}_bundle_archive DEPENDS ${archive})
  add_dependencies(${target} ${target}_bundle_archive pendio_bundle_append)
  target_compile_definitions(${target} PRIVATE US_BUNDLE_NAME=${B_NAME})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND pendio_bundle_append $<TARGET_FILE:${target}> ${archive}
    COMMENT "Appending the bundle archive to ${target}"
    VERBATIM)
endfunction()
