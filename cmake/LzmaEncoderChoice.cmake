# lzma_encoder_choice(VERSION <liblzma version> RESULT <var> MESSAGE <var>)
# Whether xz-utils' liblzma of that version can encode the LZMA library's large inputs:
# the raw stream with a known size needs LZMA_FILTER_LZMA1EXT, which liblzma has from 5.4.
# RESULT is TRUE or FALSE; MESSAGE says why the LZMA SDK encodes everything when FALSE.
function(lzma_encoder_choice)
  cmake_parse_arguments(ARG "" "VERSION;RESULT;MESSAGE" "" ${ARGN})
  set(minimum 5.4)
  if(ARG_VERSION AND ARG_VERSION VERSION_GREATER_EQUAL minimum)
    set(${ARG_RESULT} TRUE PARENT_SCOPE)
    set(${ARG_MESSAGE} "" PARENT_SCOPE)
  else()
    if(NOT ARG_VERSION)
      set(ARG_VERSION "of unknown version")
    endif()
    set(${ARG_RESULT} FALSE PARENT_SCOPE)
    set(${ARG_MESSAGE}
      "liblzma ${ARG_VERSION} is older than ${minimum} (no LZMA_FILTER_LZMA1EXT): the LZMA SDK encodes everything"
      PARENT_SCOPE)
  endif()
endfunction()
