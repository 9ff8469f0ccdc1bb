# SPDX-FileCopyrightText: 2026 The Filorda developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A manual page as plain UTF-8 text with CR LF line ends, without the terminal's bold and
# underline: cmake -DGROFF=groff -DPAGE=page.1 -DOUTPUT=page.txt -P render-manual.cmake
execute_process(
  COMMAND ${GROFF} -man -Tutf8 -P-cbou ${PAGE}
  OUTPUT_VARIABLE text
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "groff could not render ${PAGE}")
endif()
string(REGEX REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
