# Fails when the program would load one of the libraries it opens only on first use: FFmpeg, the
# web engine, the sound server's client library (and Qt's multimedia library), and Qt's SVG library.
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libs RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed (${rc})")
endif()
foreach(lib libavformat libavcodec libavutil libswresample libQt6WebEngineCore libQt6Multimedia libpulse
    libQt6Svg)
  if(libs MATCHES "${lib}\\.so")
    message(FATAL_ERROR "${PROGRAM} loads ${lib} at launch:\n${libs}")
  endif()
endforeach()
message(STATUS "launch loads no FFmpeg, web engine, sound server client or SVG library")
