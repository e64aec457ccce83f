# Writes a DOS text file: every line ending in CR LF, whatever the source's
# line ends. With MAN set, the source is a manual page, rendered to plain
# text (no bold or underline) 78 columns wide.
# Run as: cmake -DIN=... -DOUT=... [-DMAN=ON -DGROFF=...] -P dos_text.cmake
if(MAN)
  execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou -rLL=78n ${IN}
    OUTPUT_VARIABLE text RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR errors)
    message(FATAL_ERROR "${GROFF} could not render ${IN}: ${errors}")
  endif()
else()
  file(READ ${IN} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
