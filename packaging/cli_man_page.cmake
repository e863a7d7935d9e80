# Writes the man page of pixora-cli: the fixed sections of TEMPLATE with the
# overview and every command's --help text, as the program prints them.
#   cmake -DCLI=pixora-cli -DTEMPLATE=pixora-cli.1.in -DOUT=pixora-cli.1
#         -DVERSION=x.y.z -DTEMPLATE_DIR=/usr/share/pixora -P cli_man_page.cmake

function(help_of out)
  execute_process(COMMAND ${CLI} ${ARGN} --help
    OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CLI} ${ARGN} --help failed (${status})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Plain text that troff shows as it is, in a no-fill block.
function(as_troff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} ".nf\n${text}.fi\n" PARENT_SCOPE)
endfunction()

help_of(overview)
string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*" names "${overview}")
if(NOT names)
  message(FATAL_ERROR "no commands in the output of ${CLI} --help")
endif()
as_troff(COMMANDS "${overview}")
foreach(name ${names})
  string(STRIP "${name}" name)
  help_of(text ${name})
  as_troff(body "${text}")
  string(APPEND COMMANDS ".SS ${name}\n${body}")
endforeach()
configure_file(${TEMPLATE} ${OUT} @ONLY)
