# SPDX-FileCopyrightText: 2026 The Filorda developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What a Windows user unpacks: filorda-cli.exe, its licence and its manual page as plain text, in
# one zip (`cpack` in the build folder). Windows reads CR LF text files; the manual page is
# rendered by groff on the build machine.
install(TARGETS filorda-cli RUNTIME DESTINATION .)
find_program(GROFF groff REQUIRED)
set(manual ${PROJECT_BINARY_DIR}/filorda-cli.txt)
add_custom_command(OUTPUT ${manual}
  COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGE=${PROJECT_SOURCE_DIR}/assets/filorda-cli.1
          -DOUTPUT=${manual} -P ${PROJECT_SOURCE_DIR}/cmake/render-manual.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/assets/filorda-cli.1 ${PROJECT_SOURCE_DIR}/cmake/render-manual.cmake
  VERBATIM)
add_custom_target(filorda_cli_manual ALL DEPENDS ${manual})
set(licence ${PROJECT_BINARY_DIR}/COPYING.txt)
file(READ ${PROJECT_SOURCE_DIR}/LICENSES/GPL-3.0-or-later.txt licence_text)
string(REGEX REPLACE "\r?\n" "\r\n" licence_text "${licence_text}")
file(WRITE ${licence} "${licence_text}")
install(FILES ${manual} ${licence} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME filorda-cli)
set(CPACK_PACKAGE_VENDOR "Filorda developers")
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_STRIP_FILES ON)
include(CPack)
