# telm_render_pictures(<out_var> MANIFEST <file> SVG_DIR <dir> OUT_DIR <dir> [QRC <file> PREFIX <prefix>])
#   Renders, at build time, every "name width height" line of MANIFEST from SVG_DIR/<stem>.svg to
#   OUT_DIR/<name> with the telm_svg_render program. <out_var> receives the PNG paths (and the
#   .qrc when QRC is given); add them to a target's sources so they are built before it.
#   QRC writes a resource file listing the pictures under PREFIX (e.g. "/icons"), file names as aliases.
function(telm_render_pictures out_var)
  cmake_parse_arguments(P "" "MANIFEST;SVG_DIR;OUT_DIR;QRC;PREFIX" "" ${ARGN})
  foreach(arg MANIFEST SVG_DIR OUT_DIR)
    if(NOT P_${arg})
      message(FATAL_ERROR "telm_render_pictures: ${arg} is required")
    endif()
  endforeach()
  get_filename_component(manifest ${P_MANIFEST} ABSOLUTE)
  get_filename_component(svg_dir ${P_SVG_DIR} ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
  file(STRINGS ${manifest} lines)
  set(pngs)
  set(svgs)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REGEX MATCH "^([^ ]+)\\.png" _ "${line}")
    if(NOT CMAKE_MATCH_1)
      message(FATAL_ERROR "telm_render_pictures: bad line in ${manifest}: ${line}")
    endif()
    list(APPEND pngs ${P_OUT_DIR}/${CMAKE_MATCH_1}.png)
    list(APPEND svgs ${svg_dir}/${CMAKE_MATCH_1}.svg)
  endforeach()
  file(MAKE_DIRECTORY ${P_OUT_DIR})
  add_custom_command(OUTPUT ${pngs}
    # Under the sanitizers the renderer runs with their options: Qt's platform plugin leaves its
    # objects behind at exit, which would otherwise fail the build on a leak report.
    COMMAND ${CMAKE_COMMAND} -E env ${TELM_SANITIZER_ENV}
            $<TARGET_FILE:telm_svg_render> ${manifest} ${svg_dir} ${P_OUT_DIR}
    DEPENDS telm_svg_render ${manifest} ${svgs}
    COMMENT "Rendering pictures of ${manifest}"
    VERBATIM)
  set(result ${pngs})
  if(P_QRC)
    set(qrc "<RCC>\n  <qresource prefix=\"${P_PREFIX}\">\n")
    foreach(png IN LISTS pngs)
      get_filename_component(name ${png} NAME)
      string(APPEND qrc "    <file alias=\"${name}\">${png}</file>\n")
    endforeach()
    string(APPEND qrc "  </qresource>\n</RCC>\n")
    # Written at configure time (only when it changes) so resource compilers can scan it.
    file(CONFIGURE OUTPUT ${P_QRC} CONTENT "${qrc}")
    list(APPEND result ${P_QRC})
  endif()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()
