# cmake -DCLI=path/to/scopra-cli -DVERSION=x.y -DDATE=YYYY-MM-DD -DOUT=scopra-cli.1
#       -P make_manpage.cmake
# The manual page of scopra-cli, made from the same text as its --help: the general usage,
# then every command's own --help, each as a preformatted block.
function(run_help out_var)
    execute_process(COMMAND "${CLI}" ${ARGN} --help OUTPUT_VARIABLE text
        ERROR_VARIABLE error_text RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "scopra-cli ${ARGN} --help failed: ${error_text}")
    endif()
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

function(escape_roff out_var text)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    # A line starting with . or ' would be a request.
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

run_help(general)
set(page ".TH SCOPRA\\-CLI 1 \"${DATE}\" \"Scopra ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\nscopra\\-cli \\- read, check, search, export, chart and print force\\-displacement measurement protocols\n")
string(APPEND page ".SH SYNOPSIS\n.B scopra\\-cli\n.I COMMAND\n[\\fIoptions\\fR] \\fIARGUMENTS\\fR...\n")
escape_roff(general_roff "${general}")
string(APPEND page ".SH DESCRIPTION\n.nf\n${general_roff}.fi\n")

# The commands are the indented "  name  text" lines after "commands:".
string(REGEX MATCH "commands:\n(( +[a-z][a-z-]* +[^\n]*\n)+)" block "${general}")
string(REGEX MATCHALL "\n? +([a-z][a-z-]*) +[^\n]*" lines "${CMAKE_MATCH_1}")
string(APPEND page ".SH COMMANDS\n")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\n? +([a-z][a-z-]*) .*" "\\1" command "${line}")
    run_help(command_help ${command})
    escape_roff(command_roff "${command_help}")
    string(APPEND page ".SS ${command}\n.nf\n${command_roff}.fi\n")
endforeach()
string(APPEND page ".SH FILES\n.TP\n.I /usr/lib/scopra/\nthe program folder: dictionary, help pages, plug\\-ins and Setup\n")
string(APPEND page ".TP\n.I ~/.config/Scopra/Excel.ini\\fR, \\fI~/.config/Scopra/Integral.ini\nthe user's settings of the export plug\\-ins; without them the system's defaults in\n.I /etc/scopra/\n")
string(APPEND page ".SH SEE ALSO\n.BR scopra (1),\n.BR scopra\\-integral\\-setup (1)\n")
file(WRITE "${OUT}" "${page}")
execute_process(COMMAND gzip -9nf "${OUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed")
endif()
