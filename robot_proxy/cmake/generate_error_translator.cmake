# Writes the error-code text header and its row table from the SDK's
# error_texts.def, so that the proxy's texts cannot drift from the SDK's.
# Every "{}" becomes "%1", "%2", ... from the left; the SDK's escaped line
# break ("\\n" in the source) becomes a real line break.
#   cmake -DDEF=<error_texts.def> -DTEMPLATE=<error_translator.h.in> -DOUT_DIR=<dir> -P generate_error_translator.cmake

file(STRINGS "${DEF}" lines ENCODING UTF-8)
set(rows "")
set(count 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^TELM_ERROR_ROW\\((-?[0-9]+), [A-Za-z0-9_]+, \"(.*)\"\\)$")
    continue()
  endif()
  set(code "${CMAKE_MATCH_1}")
  set(text "${CMAKE_MATCH_2}")
  string(REPLACE "\\\\n" "\\n" text "${text}")
  set(n 1)
  string(FIND "${text}" "{}" at)
  while(at GREATER -1)
    string(SUBSTRING "${text}" 0 ${at} head)
    math(EXPR rest "${at} + 2")
    string(SUBSTRING "${text}" ${rest} -1 tail)
    set(text "${head}%${n}${tail}")
    math(EXPR n "${n} + 1")
    string(FIND "${text}" "{}" at)
  endwhile()
  string(APPEND rows "    {${code}, QT_TRANSLATE_NOOP(\"ErrorCode\", \"${text}\")},\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "no rows in ${DEF}")
endif()

set(ROW_COUNT ${count})
configure_file("${TEMPLATE}" "${OUT_DIR}/error_code/error_translator.h.tmp" @ONLY)
file(WRITE "${OUT_DIR}/error_code/error_translator_rows.inc.tmp"
  "// Generated at build time from the SDK's orvo/error_texts.def; do not edit.\n"
  "// Rows of (code, source text) in the SDK's order.\n${rows}")
# Rewrite only on change, so that an unchanged table rebuilds nothing.
foreach(name error_translator.h error_translator_rows.inc)
  file(COPY_FILE "${OUT_DIR}/error_code/${name}.tmp" "${OUT_DIR}/error_code/${name}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUT_DIR}/error_code/${name}.tmp")
endforeach()
